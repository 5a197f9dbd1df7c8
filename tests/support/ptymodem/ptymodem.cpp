// Modem lines for one pseudo-terminal, preloaded into a program under test (LD_PRELOAD): a
// pseudo-terminal has a break state but no DTR or RTS, so the modem-line requests the program
// makes on it are answered here as a serial port's driver answers them, and every line change
// and the device's close are written, as they happen, to a descriptor the test reads:
// "<milliseconds>\t<change>\n" with the changes "Reset on", "S1 off", ... and "close", the
// form of `qeb program --dry-run`.
//
//   QEB_TEST_PTY_MODEM      the pseudo-terminal's path (/dev/pts/N)
//   QEB_TEST_PTY_MODEM_LOG  the number of the descriptor to write the changes to
//
// Everything else passes through unchanged.

#include <dlfcn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using IoctlFunction = int (*)(int, unsigned long, ...);
using CloseFunction = int (*)(int);

IoctlFunction realIoctl()
{
    static auto function = reinterpret_cast<IoctlFunction>(dlsym(RTLD_NEXT, "ioctl"));
    return function;
}

CloseFunction realClose()
{
    static auto function = reinterpret_cast<CloseFunction>(dlsym(RTLD_NEXT, "close"));
    return function;
}

// The device's number, 0 when none is named or it cannot be found.
dev_t device()
{
    static dev_t number = [] {
        const char *path = std::getenv("QEB_TEST_PTY_MODEM");
        struct stat info = {};
        return path && stat(path, &info) == 0 ? info.st_rdev : dev_t(0);
    }();
    return number;
}

int logDescriptor()
{
    static int fd = [] {
        const char *text = std::getenv("QEB_TEST_PTY_MODEM_LOG");
        return text ? std::atoi(text) : -1;
    }();
    return fd;
}

constexpr int kMaxOpen = 16;
int g_open[kMaxOpen];
int g_openCount = 0;
int g_lines = 0; // TIOCM_DTR and TIOCM_RTS as switched

bool known(int fd)
{
    for (int i = 0; i < g_openCount; ++i) {
        if (g_open[i] == fd)
            return true;
    }
    return false;
}

// Whether fd is the device; noted for its close.
bool isDevice(int fd)
{
    if (known(fd))
        return true;
    struct stat info = {};
    if (device() == 0 || fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) ||
        info.st_rdev != device())
        return false;
    if (g_openCount < kMaxOpen)
        g_open[g_openCount++] = fd;
    return true;
}

void note(const char *change)
{
    if (logDescriptor() < 0)
        return;
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int length =
        std::snprintf(line, sizeof line, "%lld\t%s\n",
                      static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000, change);
    [[maybe_unused]] const ssize_t written = write(logDescriptor(), line, size_t(length));
}

void switchLines(int bits, bool on)
{
    if (bits & TIOCM_DTR)
        note(on ? "S1 on" : "S1 off");
    if (bits & TIOCM_RTS)
        note(on ? "S2 on" : "S2 off");
    g_lines = on ? (g_lines | bits) : (g_lines & ~bits);
}

} // namespace

extern "C" int ioctl(int fd, unsigned long request, ...)
{
    va_list args;
    va_start(args, request);
    void *argument = va_arg(args, void *);
    va_end(args);
    switch (request) {
    case TIOCMGET:
    case TIOCMSET:
    case TIOCMBIS:
    case TIOCMBIC:
        if (!isDevice(fd))
            break;
        if (request == TIOCMGET) {
            *static_cast<int *>(argument) = g_lines | TIOCM_DSR | TIOCM_CTS | TIOCM_CAR;
        } else if (request == TIOCMSET) {
            const int wanted = *static_cast<const int *>(argument) & (TIOCM_DTR | TIOCM_RTS);
            switchLines(wanted, true);
            switchLines(~wanted & (TIOCM_DTR | TIOCM_RTS), false);
        } else {
            switchLines(*static_cast<const int *>(argument) & (TIOCM_DTR | TIOCM_RTS),
                        request == TIOCMBIS);
        }
        return 0;
    case TIOCSBRK:
    case TIOCCBRK:
        if (isDevice(fd))
            note(request == TIOCSBRK ? "Reset on" : "Reset off");
        break;
    default:
        break;
    }
    return realIoctl()(fd, request, argument);
}

extern "C" int close(int fd)
{
    if (known(fd)) {
        for (int i = 0; i < g_openCount; ++i) {
            if (g_open[i] == fd) {
                g_open[i] = g_open[--g_openCount];
                break;
            }
        }
        note("close");
    }
    return realClose()(fd);
}
