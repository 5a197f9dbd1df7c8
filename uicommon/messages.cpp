/*
 * Routes the program's messages and file choices through one replaceable UserDialogs object.
 * ShowSoundMessage and ShowErrorBox ask userDialogs(), which gives the object in g_dialogs or,
 * while that is null, the platform's own dialogs. The platform path builds a box with
 * messageBox(), places it, plays its sound, runs it modally and turns the clicked button into a
 * kResult value. The table kChoices ties caller flags, Qt buttons and results together, both when
 * a box is built and when its answer is read.
 */
#include "uicommon/messages.h"

#include "model/common.h"
#include "model/terminaltext.h"

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <iostream>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#include <mmsystem.h>
#endif

namespace qeb {

namespace {

// The sound a message of this kind plays, without waiting for it: on Windows the system
// sounds the user set for these events, elsewhere the desktop's bell.
void playMessageSound(MsgKind kind)
{
    if (kind != MsgKind::Warning && kind != MsgKind::Error)
        return;
#ifdef Q_OS_WIN
    // SND_NODEFAULT keeps the message silent where the user has set no sound for the event,
    // instead of falling back to the default sound.
    const wchar_t *const sound = kind == MsgKind::Warning ? L"SystemAsterisk" : L"AppGPFault";
    ::PlaySoundW(sound, nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT);
#else
    QApplication::beep();
#endif
}

QMessageBox::Icon iconOf(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    case MsgKind::Custom:
        break;
    }
    // Custom ends here, and so does a number outside the enumeration that a caller has cast to
    // MsgKind.
    return QMessageBox::NoIcon;
}

struct Choice
{
    int flag;
    QMessageBox::StandardButton button;
    int result;
};
// The order of the rows matters: the first row whose button is shown becomes the default. Flags 11
// (Yes, No, Cancel) give Yes as default, flags 10 (No, Cancel) give No.
constexpr Choice kChoices[] = {
    {MbYes, QMessageBox::Yes, kResultYes},
    {MbNo, QMessageBox::No, kResultNo},
    {MbOK, QMessageBox::Ok, kResultOK},
    {MbCancel, QMessageBox::Cancel, kResultCancel},
};

} // namespace

std::unique_ptr<QMessageBox> messageBox(const QString &text, const QString &caption, MsgKind kind,
                                        int buttons)
{
    auto made = std::make_unique<QMessageBox>(iconOf(kind), caption, text);
    QMessageBox &box = *made;
    // The box has no parent window to keep it in front, so this hint has to.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    QMessageBox::StandardButtons shown;
    for (const Choice &c : kChoices)
        if (buttons & c.flag)
            shown |= c.button;
    // Flags of 0, or with none of the four known bits, still give a box the user can close.
    if (!shown)
        shown = QMessageBox::Ok;
    // The buttons must exist before the default and Escape buttons are set, since Qt looks both up
    // among the box's own.
    box.setStandardButtons(shown);
    // The first button is the default one; Escape means Cancel, else No, else OK.
    for (const Choice &c : kChoices)
        if (shown & c.button) {
            box.setDefaultButton(c.button);
            break;
        }
    if (shown & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (shown & QMessageBox::No)
        box.setEscapeButton(QMessageBox::No);
    else if (shown & QMessageBox::Ok)
        box.setEscapeButton(QMessageBox::Ok);
    return made;
}

namespace {

// The real message boxes and file dialogs.
class PlatformDialogs final : public UserDialogs
{
public:
    int message(const QString &text, const QString &caption, MsgKind kind, int buttons) override
    {
        const std::unique_ptr<QMessageBox> made = messageBox(text, caption, kind, buttons);
        QMessageBox &box = *made;
        if (QWidget *active = QApplication::activeWindow()) {
            // The box has not been shown yet, so its size is worked out here before it can be
            // centred. Without an active window its place is left to Qt and the desktop.
            box.adjustSize();
            box.move(centredMessagePosition(active->frameGeometry(), box.size()));
        }
        // exec() blocks until the box is closed, so the sound has to start before it.
        playMessageSound(kind);

        box.exec();
        // The clicked button belongs to the box and is read while made still holds it. If it
        // matches no row of the table, the answer is Cancel.
        const auto clicked = box.standardButton(box.clickedButton());
        for (const Choice &c : kChoices)
            if (clicked == c.button)
                return c.result;
        return kResultCancel;
    }

    QString openFileName(QWidget *parent, const QString &filter, const QString &folder) override
    {
        return QFileDialog::getOpenFileName(parent, QString(), folder, qtFileFilter(filter));
    }

    QString saveFileName(QWidget *parent, const QString &filter, const QString &folder) override
    {
        return QFileDialog::getSaveFileName(parent, QString(), folder, qtFileFilter(filter));
    }
};

PlatformDialogs &platformDialogs()
{
    static PlatformDialogs dialogs;
    return dialogs;
}

// Nobody there to answer: the text goes to stderr and the safe answer is taken.
class UnattendedDialogs final : public UserDialogs
{
public:
    int message(const QString &text, const QString &caption, MsgKind, int buttons) override
    {
        std::cerr << terminalSafe(caption) << ": " << terminalSafe(text) << "\n";
        // The comparison is exact, so OK counts only when it stands alone: flags 12 (OK, Cancel)
        // give Cancel, flags 3 (Yes, No) give No.
        if (buttons == MbOK)
            return kResultOK;
        return (buttons & MbCancel) ? kResultCancel : kResultNo;
    }
    QString openFileName(QWidget *, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &) override { return {}; }
};

// Not owned: an object set here must stay alive until another one, or nullptr, replaces it.
UserDialogs *g_dialogs = nullptr;

} // namespace

void answerUnattended()
{
    // Static, because g_dialogs goes on pointing to it after this function returns.
    static UnattendedDialogs dialogs;
    g_dialogs = &dialogs;
}

void setUserDialogs(UserDialogs *dialogs)
{
    g_dialogs = dialogs;
}

UserDialogs &userDialogs()
{
    return g_dialogs ? *g_dialogs : platformDialogs();
}

int ShowSoundMessage(const QString &text, const QString &caption, MsgKind kind, int buttons)
{
    // Comes first because the platform's message() centres its box on the active window.
    BringToForeground();
    return userDialogs().message(text, caption, kind, buttons);
}

void ShowErrorBox(const QString &message)
{
    // withFullStop works on a std::string, so the text makes the trip through UTF-8 and back.
    const QByteArray bytes = message.toUtf8();
    const std::string full = withFullStop(std::string(bytes.constData(), bytes.size()));
    userDialogs().message(QString::fromUtf8(full.data(), static_cast<qsizetype>(full.size())),
                          QString::fromLatin1(kAppTitle), MsgKind::Error, MbOK);
}

void BringToForeground()
{
    QWidget *window = QApplication::activeWindow();
    if (!window) {
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget *top : tops)
            if (top->isVisible() && qobject_cast<QMainWindow *>(top)) {
                window = top;
                break;
            }
    }
    if (!window)
        return;
    window->raise();
#ifdef Q_OS_WIN
    // Windows lets only the foreground window's thread hand the foreground on; joined to its
    // input for the moment, this thread may take it, even from behind another program.
    const auto ours = reinterpret_cast<HWND>(window->winId());
    const DWORD self = ::GetCurrentThreadId();
    const DWORD front = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
    // A front of 0 means there is no foreground window, and a thread cannot be joined to itself.
    // Only a join that succeeded is undone below.
    const bool joined = front != 0 && front != self && ::AttachThreadInput(self, front, TRUE);
    ::SetForegroundWindow(ours);
    if (joined)
        ::AttachThreadInput(self, front, FALSE);
#endif
    window->activateWindow();
}

QPoint centredMessagePosition(const QRect &activeWindow, const QSize &box)
{
    // Dividing by 2.0 keeps the half that lround then rounds away from zero: start 100, outer 805,
    // inner 300 give 252.5, so 253 and a result of 353. A box larger than the window gives a
    // negative offset.
    const auto centre = [](int start, int outer, int inner) {
        return start + static_cast<int>(std::lround((outer - inner) / 2.0));
    };
    int left = centre(activeWindow.left(), activeWindow.width(), box.width());
    int top = centre(activeWindow.top(), activeWindow.height(), box.height());
    if (top < kMessageMargin)
        top = kMessageMargin;
    if (left < kMessageMargin)
        left = kMessageMargin;
    return {left, top};
}

QString qtFileFilter(const QString &filter)
{
    // Parts are taken in twos, so a last description without a pattern is dropped. Qt separates
    // patterns by spaces, hence "*.a;*.b" becomes "*.a *.b". Both texts go into one arg() call, so
    // a "%2" inside a description is not replaced.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList pairs;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        pairs << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
    return pairs.join(QStringLiteral(";;"));
}

} // namespace qeb
