#pragma once

// The controller's three buttons as lines of a serial port: Reset is the transmit line held in
// the break state, S1 is DTR, S2 is RTS. A line switched on holds its button down.

#include <QObject>
#include <QString>

namespace qeb {

enum class ButtonLine { Reset, S1, S2 };

// "Reset", "S1" or "S2".
QString buttonName(ButtonLine line);

// "COM1 (/dev/ttyUSB0)", or only the device when the name adds nothing.
QString portText(const QString &name, const QString &device);

// The steps that end whatever the buttons were doing with the controller reset: S1 and S2
// released, then Reset pressed and released. Every step is tried even after a failure, except
// that Reset stays pressed when S1 or S2 could not be released: releasing Reset with S2 held is
// what puts the controller into programming mode. setLine(line, on) switches one line and says
// whether it did; the result is false when a step failed.
template <typename SetLine> bool switchToReset(SetLine &&setLine)
{
    const bool s1Released = setLine(ButtonLine::S1, false);
    const bool s2Released = setLine(ButtonLine::S2, false);
    bool done = setLine(ButtonLine::Reset, true) && s1Released && s2Released;
    if (s1Released && s2Released)
        done = setLine(ButtonLine::Reset, false) && done;
    return done;
}

// The port the buttons are wired to, behind a narrow seam so the programming run can drive a
// recording port in tests and dry runs as well as a real one.
class PortLines : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens device without sending or receiving data; name is what the user chose ("COM1", empty
    // for none) and appears in messages. On failure the port stays closed and errorText() says why.
    virtual bool open(const QString &device, const QString &name) = 0;
    // Closes the port if it is open, leaving the lines as they are; emits closed("").
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Switches one line. False when the port is closed or the device refuses; errorText() says
    // why and the port stays open.
    virtual bool setLine(ButtonLine line, bool on) = 0;
    // Why the last open or line change failed.
    QString errorText() const { return m_error; }

    bool press(ButtonLine line) { return setLine(line, true); }
    bool release(ButtonLine line) { return setLine(line, false); }
    // Releases Reset, S1 and S2 in this order, trying each even when an earlier one failed;
    // errorText() then names the first failure.
    bool releaseAll();
    // Ends whatever the buttons were doing with the controller reset (switchToReset) and
    // closes the port. errorText() then names the first failure. Does nothing when the port is
    // closed.
    bool resetAndClose();
    // Opening as the Start button does: open, then release all three lines, since a driver may
    // switch DTR and RTS on when it opens the device. On failure the port is left closed and
    // errorText() says why.
    bool openReleased(const QString &device, const QString &name);

signals:
    // After every close. reason is empty when close() was called; otherwise the device failed
    // on its own (pulled out, stopped responding), the port was closed and reason says so.
    void closed(const QString &reason);

protected:
    void setError(const QString &message) { m_error = message; }

private:
    QString m_error;
};

} // namespace qeb
