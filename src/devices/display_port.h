#pragma once

#include <QByteArray>

namespace zelvio::devices {

// The customer display's port as the display logic sees it: the program's serial port, a recording
// port in tests. No method throws; failures come back as false.
class DisplayPort {
public:
    virtual ~DisplayPort() = default;

    virtual bool isOpen() const = 0;
    // False when the device cannot be opened (missing, busy, refused settings).
    virtual bool open() = 0;
    // Sends one frame and returns once it has left the program; false on any error.
    virtual bool write(const QByteArray &frame) = 0;
    // Sends what is still pending, then closes; harmless when the port is closed.
    virtual void close() = 0;
};

} // namespace zelvio::devices
