#pragma once

// A real flood of device events for the device watch's tests and benchmark.

#include <QByteArray>
#include <QElapsedTimer>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace qeb::test {

// The kernel tells of a terminal that "changed" at every write to its uevent file, a few
// hundred thousand times a second: a real flood of tty events, for root.
class TtyEventFlood
{
public:
    TtyEventFlood()
    {
        for (const char *tty : {"tty63", "tty62", "ptmx", "tty"}) {
            const QByteArray file = QByteArray("/sys/class/tty/") + tty + "/uevent";
            m_fd = ::open(file.constData(), O_WRONLY | O_CLOEXEC);
            if (m_fd >= 0)
                break;
        }
    }
    ~TtyEventFlood()
    {
        stop();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TtyEventFlood(const TtyEventFlood &) = delete;
    TtyEventFlood &operator=(const TtyEventFlood &) = delete;

    bool valid() const { return m_fd >= 0; }
    // count events, all at once; false when the kernel took fewer.
    bool burst(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (::write(m_fd, "change", 6) != 6)
                return false;
        }
        return true;
    }
    // Events from another thread as fast as the kernel takes them, for ms milliseconds.
    void start(int ms)
    {
        m_writer = std::thread([this, ms] {
            QElapsedTimer time;
            time.start();
            while (time.elapsed() < ms && ::write(m_fd, "change", 6) == 6)
                m_written.fetch_add(1);
            m_done = true;
        });
    }
    void stop()
    {
        if (m_writer.joinable())
            m_writer.join();
    }
    bool done() const { return m_done; }
    long written() const { return m_written.load(); }

private:
    int m_fd = -1;
    std::thread m_writer;
    std::atomic<long> m_written{0};
    std::atomic<bool> m_done{false};
};

} // namespace qeb::test
