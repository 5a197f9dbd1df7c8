#include "link/stopsignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include <unistd.h>

namespace qeb {
namespace {

struct sigaction handlerOf(int signal)
{
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current;
}

// The signal handler only notes; the receivers run in the event loop, once for the first
// signal. A closed reader makes a write fail instead of ending the process. Afterwards the
// earlier handlers are back, so a later Ctrl+C ends the process as before.
TEST(StopSignals, TheFirstSignalArrivesInTheEventLoopAndTheEarlierHandlersComeBack)
{
    const struct sigaction hangUpBefore = handlerOf(SIGHUP);
    const struct sigaction pipeBefore = handlerOf(SIGPIPE);
    {
        StopSignals stopSignals;
        std::vector<int> received;
        QObject::connect(&stopSignals, &StopSignals::stopRequested,
                         [&](int signal) { received.push_back(signal); });
        ASSERT_EQ(std::raise(SIGHUP), 0);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(received.empty());
        QElapsedTimer time;
        time.start();
        while (received.empty() && time.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
        EXPECT_EQ(received, std::vector<int>{SIGHUP});
        EXPECT_EQ(stopSignals.received(), SIGHUP);

        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ::close(ends[0]);
        EXPECT_EQ(::write(ends[1], "x", 1), -1);
        EXPECT_EQ(errno, EPIPE);
        ::close(ends[1]);
    }
    EXPECT_EQ(handlerOf(SIGHUP).sa_handler, hangUpBefore.sa_handler);
    EXPECT_EQ(handlerOf(SIGPIPE).sa_handler, pipeBefore.sa_handler);
    EXPECT_EQ(signalExitStatus(SIGINT), 130);
}

} // namespace
} // namespace qeb
