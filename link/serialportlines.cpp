/*
 * Drives the button lines through QSerialPort and turns its errors into messages for the user.
 * Failures inside open() and setLine() are returned to the caller, while errors that arrive
 * between calls reach onError(), which closes the port and emits closed() with the reason.
 * m_inCall separates the two routes. The exit guard is set after a successful open and released
 * before each close, while the handle is still valid.
 */
#include "link/serialportlines.h"

#include "link/portexitguard.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>

#include <cerrno>
#endif

namespace qeb {

namespace {

// The signal that carries each button.
QString signalName(ButtonLine line)
{
    switch (line) {
    case ButtonLine::Reset:
        return QStringLiteral("break");
    case ButtonLine::S1:
        return QStringLiteral("DTR");
    case ButtonLine::S2:
        return QStringLiteral("RTS");
    }
    return {};
}

#ifdef Q_OS_UNIX
// A terminal without modem lines (a pseudo-terminal, a console) refuses the modem-line calls
// as no serial port does.
bool lacksModemLines(int descriptor)
{
    int bits = 0;
    // Only these two codes mean that the calls are unsupported; after another failure, setLine()
    // keeps the cause given by QSerialPort.
    return ::ioctl(descriptor, TIOCMGET, &bits) == -1 && (errno == ENOTTY || errno == EINVAL);
}
#endif

} // namespace

QString openFailureText(const QString &port, const QString &device,
                        QSerialPort::SerialPortError error, const QString &systemText,
                        const DeviceAccess &access)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return SerialPortLines::tr("Cannot open %1: the device does not exist").arg(port);
    case QSerialPort::PermissionError:
        // QSerialPort reports the same error for missing rights and for a device held by another
        // program; access tells them apart.
        if (access.denied)
            return permissionDeniedText(port, device, access);
        return SerialPortLines::tr("Cannot open %1: the device is in use by another program")
            .arg(port);
    default:
        return SerialPortLines::tr("Cannot open %1: %2").arg(port, systemText);
    }
}

SerialPortLines::SerialPortLines(QObject *parent) : PortLines(parent)
{
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPortLines::onError);
    // Nothing is expected from the controller; whatever arrives is dropped so it cannot pile up.
    connect(&m_port, &QSerialPort::readyRead, this, [this] { m_port.readAll(); });
}

SerialPortLines::~SerialPortLines()
{
    // QSerialPort closes the device itself; the exit path must not touch it after that.
    if (m_port.isOpen())
        releasePortGuard(m_port.handle());
}

bool SerialPortLines::open(const QString &device, const QString &name)
{
    // A port that is still open is closed first, so its closed("") is emitted before the new
    // attempt begins.
    close();
    m_portText = portText(name, device);
    if (device.isEmpty()) {
        setError(name.isEmpty() ? tr("Cannot open the port: no port is chosen")
                                : tr("Cannot open %1: no serial device stands for it").arg(name));
        return false;
    }
    // QSerialPort emits errorOccurred during the calls below; with the flag set, onError() leaves
    // them to the return value. The rollback restores the flag on every return path.
    const QScopedValueRollback<bool> guard(m_inCall, true);
    m_port.setPortName(device);
    if (!m_port.open(QIODevice::ReadWrite)) {
        // Error code and text are read before clearError() wipes them.
        setError(openFailureText(m_portText, device, m_port.error(), m_port.errorString(),
                                 deviceAccess(device)));
        m_port.clearError();
        return false;
    }
    // RTS cannot be switched by hand while hardware flow control owns it.
    if (!m_port.setFlowControl(QSerialPort::NoFlowControl)) {
        setError(tr("Cannot open %1: %2").arg(m_portText, m_port.errorString()));
        m_port.clearError();
        m_port.close();
        return false;
    }
    // Comes last, so the failure paths above have no guard to release.
    guardOpenedPort(m_port.handle());
    return true;
}

void SerialPortLines::close()
{
    if (!m_port.isOpen())
        return;
    {
        const QScopedValueRollback<bool> guard(m_inCall, true);
        // Hang-up-on-close is restored through the descriptor, so this must precede
        // m_port.close().
        releasePortGuard(m_port.handle());
        m_port.close();
        m_port.clearError();
    }
    // Emitted outside the block, with m_inCall restored, so a slot that opens the port again
    // starts from a normal state.
    emit closed(QString());
}

bool SerialPortLines::isOpen() const
{
    return m_port.isOpen();
}

bool SerialPortLines::setLine(ButtonLine line, bool on)
{
    if (!m_port.isOpen()) {
        setError((on ? tr("Cannot press %1: the port is not open")
                     : tr("Cannot release %1: the port is not open"))
                     .arg(buttonName(line)));
        return false;
    }
    const QScopedValueRollback<bool> guard(m_inCall, true);
    bool done = false;
    switch (line) {
    case ButtonLine::Reset:
        done = m_port.setBreakEnabled(on);
        break;
    case ButtonLine::S1:
        done = m_port.setDataTerminalReady(on);
        break;
    case ButtonLine::S2:
        done = m_port.setRequestToSend(on);
        break;
    }
    if (!done) {
        QString cause = m_port.errorString();
#ifdef Q_OS_UNIX
        // Asked only after a refusal, to replace the system's text with a clearer cause.
        if (lacksModemLines(m_port.handle()))
            cause = tr("not a serial port; the terminal has no modem lines");
#endif
        setError(
            (on ? tr("Cannot press %1 (%2) on %3: %4") : tr("Cannot release %1 (%2) on %3: %4"))
                .arg(buttonName(line), signalName(line), m_portText, cause));
        m_port.clearError();
    }
    return done;
}

void SerialPortLines::onError(QSerialPort::SerialPortError error)
{
    // Besides errors of our own calls, this drops the NoError notice and anything that arrives
    // once the port is closed, so one failure gives one closed().
    if (m_inCall || error == QSerialPort::NoError || !m_port.isOpen())
        return;
    QString cause;
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        cause = tr("the device was removed or stopped responding");
        break;
    default:
        cause = m_port.errorString();
        break;
    }
    // Built before the port is closed and its error cleared, since the cause may come from
    // errorString().
    const QString message = tr("%1 failed and was closed: %2").arg(m_portText, cause);
    {
        const QScopedValueRollback<bool> guard(m_inCall, true);
        releasePortGuard(m_port.handle());
        m_port.close();
        m_port.clearError();
    }
    // Set before the signal, so a receiver that reads errorText() finds the same reason.
    setError(message);
    emit closed(message);
}

} // namespace qeb
