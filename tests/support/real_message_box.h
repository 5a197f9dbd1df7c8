#pragma once

// A real message box of the seam blocks in its own event loop while it is shown: the test acts
// on it from a timer, once it is open.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace qeb::test {

class WhenMessageBoxOpens
{
public:
    explicit WhenMessageBoxOpens(std::function<void(QMessageBox &)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_poll.stop();
            m_opened = true;
            m_act(*box);
        });
        m_poll.start(10);
    }

    // The box was shown and acted on.
    bool opened() const { return m_opened; }

private:
    std::function<void(QMessageBox &)> m_act;
    QTimer m_poll;
    bool m_opened = false;
};

} // namespace qeb::test
