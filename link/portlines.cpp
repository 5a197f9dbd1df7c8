/*
 * Builds the names used in messages and the compound operations on top of the virtual open(),
 * close() and setLine(). releaseAll() and resetAndClose() carry on after a failed step, so
 * FirstFailure saves the error text at the first failure and setError() puts it back at the end.
 */
#include "link/portlines.h"

namespace qeb {

QString buttonName(ButtonLine line)
{
    switch (line) {
    case ButtonLine::Reset:
        return QStringLiteral("Reset");
    case ButtonLine::S1:
        return QStringLiteral("S1");
    case ButtonLine::S2:
        return QStringLiteral("S2");
    }
    return {};
}

QString portText(const QString &name, const QString &device)
{
    if (device.isEmpty())
        return name;
    // With name and device both "COM3" the result is "COM3", not "COM3 (COM3)".
    if (name.isEmpty() || name == device)
        return device;
    return name + QStringLiteral(" (") + device + QStringLiteral(")");
}

namespace {

// Notes the outcome of a series of line changes, keeping the text of the first failure.
class FirstFailure
{
public:
    explicit FirstFailure(const PortLines &port) : m_port(port) {}
    bool operator()(bool done)
    {
        if (!done && !m_failed) {
            m_failed = true;
            m_text = m_port.errorText();
        }
        // Passed through unchanged because switchToReset() decides from it whether Reset may be
        // released.
        return done;
    }
    bool failed() const { return m_failed; }
    const QString &text() const { return m_text; }

private:
    const PortLines &m_port;
    bool m_failed = false;
    QString m_text;
};

} // namespace

bool PortLines::releaseAll()
{
    FirstFailure note(*this);
    for (ButtonLine line : {ButtonLine::Reset, ButtonLine::S1, ButtonLine::S2})
        note(release(line));
    if (note.failed())
        setError(note.text());
    return !note.failed();
}

bool PortLines::resetAndClose()
{
    if (!isOpen())
        return true;
    FirstFailure note(*this);
    switchToReset([&](ButtonLine line, bool on) { return note(setLine(line, on)); });
    close();
    if (note.failed())
        setError(note.text());
    return !note.failed();
}

bool PortLines::openReleased(const QString &device, const QString &name)
{
    if (!open(device, name))
        return false;
    if (releaseAll())
        return true;
    // Copied before close(), whose implementation may set an error text of its own.
    const QString why = errorText();
    close();
    setError(why);
    return false;
}

} // namespace qeb
