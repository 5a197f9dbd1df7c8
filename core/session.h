#pragma once

// The main window's start-up sequence (FormShow) and shut-down sequence (FormClose): the only
// readers and writers of the settings store. They drive the window through SessionWindow so
// the order of their steps can be checked without a window.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

namespace qeb {

// What the two sequences need of the main window; each toggle handler is the user's own, so
// one piece of code sets glyph, check mark and layout.
class SessionWindow
{
public:
    virtual ~SessionWindow() = default;

    virtual void setWindowTitle(const QString &title) = 0;
    // The help panel shows text and becomes read-only.
    virtual void setHelpText(const QString &text) = 0;
    // The value selector at its wide size, covering the bit boxes.
    virtual void showWideValueSelector() = 0;

    // Outer place and size of the window, and the available area of every screen.
    virtual QRect frameGeometry() const = 0;
    virtual QList<QRect> screenAreas() const = 0;
    // Within the window's size limits of the moment.
    virtual void setOuterHeight(int height) = 0;
    virtual void moveOuterTo(const QPoint &topLeft) = 0;

    // An index outside the selector's items leaves it without a selection; -1 reads back
    // when nothing is selected. Choosing a port does not open it.
    virtual int comPortIndex() const = 0;
    virtual void setComPortIndex(int index) = 0;
    virtual int transferSpeedIndex() const = 0;
    virtual void setTransferSpeedIndex(int index) = 0;

    virtual bool commandInfoShown() const = 0;
    virtual void ComInfoBtnClick() = 0;

    // The two radio buttons of one group: selecting one clears the other; clearing one
    // leaves the other as it is.
    virtual bool updateLine() const = 0;
    virtual void setUpdateLine(bool on) = 0;
    virtual bool addLine() const = 0;
    virtual void setAddLine(bool on) = 0;

    virtual bool stayOnTop() const = 0;
    // Only the state; StayOnTopBtnClick flips it and applies it.
    virtual void setStayOnTopState(bool on) = 0;
    virtual void StayOnTopBtnClick() = 0;

    virtual bool commandTableShown() const = 0;
    // Only the state; CommandGridBtnClick flips it and applies it.
    virtual void setCommandTableState(bool shown) = 0;
    virtual void buildCommandTable() = 0;
    virtual void CommandGridBtnClick() = 0;

    virtual bool hint() const = 0;
    virtual void setHint(bool on) = 0;

    // The document file name, a full path or "Unnamed".
    virtual QString documentFileName() const = 0;
    virtual void setDocumentFileName(const QString &path) = 0;
    // Reads the program file into the listing and shows its name; a failure is reported to
    // the user and leaves the listing as it was. True when the file was read.
    virtual bool loadProgram(const QString &path) = 0;
    // Current line and selection := the last line, then the listing's click handler.
    virtual void selectLastLine() = 0;

    virtual bool portOpen() const = 0;
    virtual void closePort() = 0;

    // Values kept beside the twelve (the recent programs): read before the last document is
    // opened, written after the twelve and before the port is closed.
    virtual void readMoreSettings() {}
    virtual void writeMoreSettings() {}
};

// Title gap between the application title and the version text.
inline constexpr const char *kTitleGap = "   ";
// Id of the help text the help panel starts with.
inline constexpr int kIntroductionHelpText = 1;

// FormShow: reads every setting and brings the window into its first state. A program file
// named on the command line (fileToOpen) is opened in place of the remembered one; when it
// cannot be read, start-up goes on as without it.
void runStartUp(SessionWindow &window, const QString &fileToOpen = {});

// FormClose: writes every setting, then closes the port if it is open.
void runShutDown(SessionWindow &window);

// Where a window read from the settings goes: where it was stored, unless it would lie off
// every screen; then fully onto the nearest screen (its top left corner if it is too big).
QPoint placeOnScreens(const QRect &frame, const QList<QRect> &screens);

} // namespace qeb
