/*
 * Holds the line setup, error sorting and teardown shared by the display port and the scale
 * reader.
 */
#include "devices/io/serial_line_control.h"

namespace zelvio::devices {

void raiseDataTerminalReady(QSerialPort &port)
{
    port.setDataTerminalReady(true);
    if (port.flowControl() != QSerialPort::HardwareControl)
        port.setRequestToSend(false);
    port.clearError();
}

bool isFatalPortError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::UnsupportedOperationError:
    case QSerialPort::TimeoutError:
        return false;
    // An error code not listed above counts as fatal and costs the caller its port.
    default:
        return true;
    }
}

void releasePort(QPointer<QSerialPort> &port, QObject *receiver)
{
    if (!port)
        return;
    QSerialPort *released = port;
    // Cleared first, so nothing reached from close() can use the port through this pointer.
    port = nullptr;
    released->disconnect(receiver);
    if (released->isOpen())
        released->close();
    released->deleteLater();
}

} // namespace zelvio::devices
