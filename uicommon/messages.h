#pragma once

// Every question, notice and file dialog of the program passes through here, so tests can
// answer them instead of a user.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace qeb {

// Icon (and sound) of a message box; the numbering is the one callers pass.
enum class MsgKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };
// Buttons of a message box, combinable.
enum MsgButton { MbYes = 1, MbNo = 2, MbOK = 4, MbCancel = 8 };
// What a message box returns: the button the user chose.
inline constexpr int kResultOK = 1, kResultCancel = 2, kResultYes = 6, kResultNo = 7;

// What tests answer instead of real modal boxes and file dialogs.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;
    // Shows a modal message and returns one of the kResult values.
    virtual int message(const QString &text, const QString &caption, MsgKind kind, int buttons) = 0;
    // filter pairs description and pattern with '|', e.g. "QEB-Code|*.qeb"; the dialog starts
    // in folder (the working folder when it is empty; a save dialog offers the file name a
    // folder ends in, if it names one). An empty result means the user
    // cancelled.
    virtual QString openFileName(QWidget *parent, const QString &filter,
                                 const QString &folder) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &filter,
                                 const QString &folder) = 0;
};

// nullptr restores the real boxes and dialogs. The caller keeps ownership.
void setUserDialogs(UserDialogs *dialogs);
// From now on nobody is there to answer (the program is being ended from outside): every
// message goes to stderr and takes its safe answer, OK alone or else Cancel or No, and no file
// is chosen; a modal box would hold the end up.
void answerUnattended();
UserDialogs &userDialogs();

// Brings the program to the front, sounds for warnings and errors and asks modally.
int ShowSoundMessage(const QString &text, const QString &caption, MsgKind kind, int buttons);

// The box the desktop's message shows, set up and not yet shown: icon, texts, the buttons, the
// default and the Escape button. Tests look at it as the user would see it.
std::unique_ptr<QMessageBox> messageBox(const QString &text, const QString &caption, MsgKind kind,
                                        int buttons);

// The error box: application title, error sign, OK; a full stop ends the sentence.
void ShowErrorBox(const QString &message);

// Makes the program's window the one the user types into.
void BringToForeground();

// Where a message box of size box goes when centred on the active window: rounded to the
// nearest pixel and kept at least kMessageMargin pixels from the screen's top and left.
inline constexpr int kMessageMargin = 10;
QPoint centredMessagePosition(const QRect &activeWindow, const QSize &box);

// "QEB-Code|*.qeb|Text File|*.txt" -> "QEB-Code (*.qeb);;Text File (*.txt)".
QString qtFileFilter(const QString &filter);

} // namespace qeb
