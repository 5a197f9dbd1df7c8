/*
 * Turns console events or POSIX stop signals into one stopRequested() on the event loop. On
 * Windows a handler thread queues the call and waits for it; elsewhere the handler writes to a
 * pipe that a socket notifier reads. Both routes end in deliver(). The pipe, the event and the
 * instance pointer are globals, so only one StopSignals should exist at a time.
 */
#include "link/stopsignals.h"

#include <csignal>

#ifdef Q_OS_WIN
#include <QMetaObject>

#include <mutex>

#include <windows.h>
#else
#include <QSocketNotifier>

#include <cerrno>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace qeb {

int signalExitStatus(int signal)
{
    // Follows the shell convention: SIGINT, number 2, gives 130.
    constexpr int kExitSignalBase = 128;
    return kExitSignalBase + signal;
}

#ifdef Q_OS_WIN

namespace {

// How long a console event is held for the run to let go of the port; the system ends the
// process after about five seconds anyway.
constexpr DWORD kConsoleEventWaitMs = 4000;

std::mutex g_instanceLock;
StopSignals *g_instance = nullptr;
HANDLE g_delivered = nullptr;

} // namespace

struct StopSignals::Platform
{
    // Runs on a thread of its own: hands the event to the event loop and holds it until the
    // receivers are done.
    static BOOL WINAPI onConsoleEvent(DWORD type)
    {
        const int signal = type == CTRL_C_EVENT ? SIGINT : SIGTERM;
        {
            // Held while the call is queued, so the destructor cannot clear the instance in
            // between, but not during the wait, where it would block the destructor for seconds.
            const std::lock_guard<std::mutex> lock(g_instanceLock);
            if (!g_instance)
                return FALSE;
            // The event is manual-reset and stays set after an earlier delivery. Resetting it
            // after queueing could erase the new completion.
            ResetEvent(g_delivered);
            StopSignals *target = g_instance;
            QMetaObject::invokeMethod(
                target,
                [target, signal] {
                    target->deliver(signal);
                    SetEvent(g_delivered);
                },
                Qt::QueuedConnection);
        }
        WaitForSingleObject(g_delivered, kConsoleEventWaitMs);
        return TRUE;
    }
};

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    const std::lock_guard<std::mutex> lock(g_instanceLock);
    // Created once and kept after the destructor, as a handler thread may still be waiting on it.
    if (!g_delivered)
        g_delivered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_instance = this;
    SetConsoleCtrlHandler(Platform::onConsoleEvent, TRUE);
}

StopSignals::~StopSignals()
{
    SetConsoleCtrlHandler(Platform::onConsoleEvent, FALSE);
    const std::lock_guard<std::mutex> lock(g_instanceLock);
    g_instance = nullptr;
}

#else

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The signal handler only writes the signal's number into this pipe; the event loop reads it.
int g_pipe[2] = {-1, -1};

extern "C" void onStopSignal(int signal)
{
    // write() may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

struct StopSignals::Platform
{
    struct sigaction previous[std::size(kStopSignals)] = {};
    struct sigaction previousPipe = {};
    QSocketNotifier *notifier = nullptr;
};

StopSignals::StopSignals(QObject *parent) : QObject(parent), m_platform(new Platform)
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // A write to a pipe without a reader then fails with EPIPE instead of ending the process. The
    // destructor undoes this even when no notifier was made.
    sigaction(SIGPIPE, &ignore, &m_platform->previousPipe);
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_platform->notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_platform->notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        int first = 0;
        // Empties the non-blocking pipe but keeps the first number: SIGINT (2) followed by SIGTERM
        // (15) delivers 2.
        while (::read(g_pipe[0], &byte, 1) == 1) {
            if (first == 0)
                first = byte;
        }
        if (first != 0)
            deliver(first);
    });
    struct sigaction stop = {};
    stop.sa_handler = onStopSignal;
    // Blocks other signals while the handler runs, so handlers do not nest.
    sigfillset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &stop, &m_platform->previous[i]);
}

StopSignals::~StopSignals()
{
    if (m_platform->notifier) {
        // The old handlers return before the pipe closes; otherwise a late signal would write to a
        // closed or reused descriptor.
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
            sigaction(kStopSignals[i], &m_platform->previous[i], nullptr);
        delete m_platform->notifier;
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
    sigaction(SIGPIPE, &m_platform->previousPipe, nullptr);
    delete m_platform;
}

#endif

void StopSignals::deliver(int signal)
{
    // Only the first signal counts; repeats do not emit again.
    if (m_received != 0)
        return;
    m_received = signal;
    emit stopRequested(signal);
}

} // namespace qeb
