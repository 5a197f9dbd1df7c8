#pragma once

#include "link/deviceaccess.h"
#include "link/portlines.h"

#include <QSerialPort>

namespace qeb {

// "Cannot open COM1 (/dev/ttyUSB0): ..." with the cause in the user's terms.
QString openFailureText(const QString &port, const QString &device,
                        QSerialPort::SerialPortError error, const QString &systemText,
                        const DeviceAccess &access);

// The real port: Qt Serial Port drives the break state, DTR and RTS and never sends or reads
// data. A device that fails while open (pulled out) is closed and reported once by closed().
class SerialPortLines final : public PortLines
{
    Q_OBJECT
public:
    explicit SerialPortLines(QObject *parent = nullptr);
    ~SerialPortLines() override;
    SerialPortLines(const SerialPortLines &) = delete;
    SerialPortLines &operator=(const SerialPortLines &) = delete;

    bool open(const QString &device, const QString &name) override;
    void close() override;
    bool isOpen() const override;
    bool setLine(ButtonLine line, bool on) override;

private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
    QString m_portText; // "COM1 (/dev/ttyUSB0)" for messages
    // Set while one of our own calls runs: its errors are reported by its result, not as a
    // failure of the device.
    bool m_inCall = false;
};

} // namespace qeb
