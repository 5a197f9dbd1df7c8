#pragma once

// The serial port open in this process, seen from the one way out that runs no event loop and
// no destructor: exit() called from inside a library (Qt ends the program so when its X server
// goes away). There the port's lines are driven directly, so the controller is left reset and
// the port closed all the same. And while the port is open its hang-up-on-close flag is on, so
// that even a process killed outright has the driver drop DTR and RTS (S1 and S2 released).

#include <QSerialPort>

#include <utility>

namespace qeb {

// What QSerialPort::handle() gives: a descriptor, or a Windows handle.
using PortHandle = decltype(std::declval<QSerialPort>().handle());

// After the port was opened: turns hang-up-on-close on, noting how it was, and watches the port
// for the exit path. The program holds one port at a time; a later one takes the watch over.
void guardOpenedPort(PortHandle handle);
// Before the port is closed: hang-up-on-close back as it was, and the port no longer watched.
void releasePortGuard(PortHandle handle);

} // namespace qeb
