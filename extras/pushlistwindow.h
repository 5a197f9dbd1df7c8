#pragma once

// The button push list window: how often S1 is pressed for each digit of the program, with
// saving as a text file.

#include "model/listing.h"
#include "model/pushlist.h"

#include <QDialog>

#include <functional>

class QAction;
class QPlainTextEdit;
class QPushButton;

namespace qeb {

// The push list of a listing with its header in the windows' language.
PushList shownPushList(const Lines &listing);

class ScreenRoom;

// Shows the push list of a listing; created once at start and only shown and hidden.
class TFormPushList final : public QDialog
{
    Q_OBJECT
public:
    explicit TFormPushList(QWidget *mainWindow = nullptr);

    // Asked each time the window is shown: whether the main window stays on top.
    void setStayOnTopSource(std::function<bool()> stayOnTop);

    // Builds the list from the listing and shows the window modally without blocking.
    // A line that does not decode is reported in an error box and the window stays hidden.
    // program: the program file's path, whose name Save offers as NAME.txt; empty for none.
    bool showFor(const Lines &listing, const QString &program = QString());

    void SaveBtnClick();
    void CloseBtnClick();
    // The print preview of the list (Ctrl+P, and the list's context menu).
    void PrintClick();
    QAction *printAction() const { return m_print; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    // Keeps the window to the room its screen has, once framed and whenever that room changes.
    void fitToScreen();

    QPlainTextEdit *m_memo;
    QPushButton *m_save;
    QPushButton *m_close;
    QAction *m_print;
    Lines m_text;
    QString m_program;
    std::function<bool()> m_stayOnTop;
    ScreenRoom *m_room;
    // Shown, but not yet framed by the window manager: its place is still a guess.
    bool m_placing = false;
};

} // namespace qeb
