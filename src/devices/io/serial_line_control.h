#pragma once

#include <QPointer>
#include <QSerialPort>

namespace zelvio::devices {

// Raises DTR and, unless the driver handles the lines itself, lowers RTS: the displays and scales
// talk only while DTR is up. Pseudo-terminals and some USB adapters cannot set the lines at all;
// that is no error, the port works without them.
void raiseDataTerminalReady(QSerialPort &port);

// Errors after which the port is of no more use: the device went away or stopped answering.
// Unsupported line operations and time-outs are not among them.
bool isFatalPortError(QSerialPort::SerialPortError error);

// Lets go of `port` (leaving it null): stops its signals to `receiver`, closes it and deletes it from
// the event loop, since the port may be in the middle of emitting the error that led here.
void releasePort(QPointer<QSerialPort> &port, QObject *receiver);

} // namespace zelvio::devices
