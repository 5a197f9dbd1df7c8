#pragma once

// The system's word that serial devices came or went, so the device list is read again only
// then and nothing runs while nothing is plugged.

#include <QObject>

#include <memory>

namespace qeb {

// Events taken per wake-up: a flood of them (hundreds of thousands a second) is read a batch
// at a time, so the event loop runs between batches and the window stays live.
inline constexpr int kDeviceEventsPerWakeUp = 64;

class DeviceEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A serial device was added, removed or changed: once for a burst of events, after the last
    // of it was taken.
    void changed();
};

// udev's hot-plug events for the tty subsystem on a socket notifier; nullptr where the system
// gives none (no libudev at build time, Windows, a monitor that cannot be opened) or where
// QEB_SERIAL_DEVICE_LIST stands for the system's list: there the device list is polled.
std::unique_ptr<DeviceEvents> systemDeviceEvents();

} // namespace qeb
