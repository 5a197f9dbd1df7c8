/*
 * Records the open port in plain globals and, at process exit, resets the controller and closes
 * the handle by direct system calls. guardOpenedPort() fills the record and sets the exit hook;
 * releasePortGuard() clears it, which turns the hook into a no-op.
 */
#include "link/portexitguard.h"

#include "link/portlines.h"

#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace qeb {

namespace {

// Plain data only: it is read at exit, when other objects of the program may be gone.
struct GuardedPort
{
    bool open = false;
    PortHandle handle{};
    bool hangUpBefore = false; // hang-up-on-close before the port was opened
};
GuardedPort g_port;
bool g_exitHookSet = false;

#ifdef Q_OS_WIN

bool setLineDirectly(HANDLE handle, ButtonLine line, bool on)
{
    switch (line) {
    case ButtonLine::Reset:
        return (on ? SetCommBreak(handle) : ClearCommBreak(handle)) != 0;
    case ButtonLine::S1:
        return EscapeCommFunction(handle, on ? SETDTR : CLRDTR) != 0;
    case ButtonLine::S2:
        return EscapeCommFunction(handle, on ? SETRTS : CLRRTS) != 0;
    }
    return false;
}

void closeDirectly(HANDLE handle)
{
    CloseHandle(handle);
}

#else

bool setLineDirectly(int fd, ButtonLine line, bool on)
{
    if (line == ButtonLine::Reset)
        return ::ioctl(fd, on ? TIOCSBRK : TIOCCBRK) == 0;
    // TIOCMBIS and TIOCMBIC change only the bits in this mask, so moving DTR leaves RTS as it is
    // and the other way round.
    const int bits = line == ButtonLine::S1 ? TIOCM_DTR : TIOCM_RTS;
    return ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

// Hang-up-on-close on or off; what it was, or nothing when the device has no such setting.
bool setHangUpOnClose(int fd, bool on, bool *before)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    if (before)
        *before = (settings.c_cflag & HUPCL) != 0;
    if (((settings.c_cflag & HUPCL) != 0) == on)
        return true;
    settings.c_cflag = on ? (settings.c_cflag | HUPCL) : (settings.c_cflag & ~tcflag_t(HUPCL));
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

void closeDirectly(int fd)
{
    ::close(fd);
}

#endif

void resetGuardedPortAtExit()
{
    if (!g_port.open)
        return;
    // Cleared first, so a second run of the hook cannot touch a closed handle.
    g_port.open = false;
    const PortHandle handle = g_port.handle;
    switchToReset([handle](ButtonLine line, bool on) { return setLineDirectly(handle, line, on); });
#ifndef Q_OS_WIN
    // Done after the reset steps and before the close, while the descriptor is still valid.
    setHangUpOnClose(handle, g_port.hangUpBefore, nullptr);
#endif
    closeDirectly(handle);
}

} // namespace

void guardOpenedPort(PortHandle handle)
{
    // Cleared so that a device without terminal settings does not inherit the value noted for an
    // earlier port.
    g_port.hangUpBefore = false;
#ifndef Q_OS_WIN
    setHangUpOnClose(handle, true, &g_port.hangUpBefore);
#endif
    g_port.handle = handle;
    g_port.open = true;
    // Exit hooks cannot be taken back, so one registration serves every port opened later.
    if (!g_exitHookSet) {
        g_exitHookSet = true;
        std::atexit(resetGuardedPortAtExit);
#ifndef Q_OS_WIN
        // MinGW's runtime has no quick_exit.
        std::at_quick_exit(resetGuardedPortAtExit);
#endif
    }
}

void releasePortGuard(PortHandle handle)
{
    // A handle that a later port has replaced in the record is ignored, which keeps the later port
    // watched.
    if (!g_port.open || g_port.handle != handle)
        return;
    g_port.open = false;
#ifndef Q_OS_WIN
    setHangUpOnClose(handle, g_port.hangUpBefore, nullptr);
#endif
}

} // namespace qeb
