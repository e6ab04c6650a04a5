#pragma once

#include "devices/display_port.h"
#include "settings/serial_port_config.h"

#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QString>

namespace zelvio::platform {
class SerialPortFactory;
}

namespace zelvio::devices {

// The customer display's serial port. Writes block until the bytes have left the program (the
// frames are a few dozen bytes), so the two-line display gets its three writes one after the other
// and nothing is lost when the port is closed right after.
//
// When the device goes away while the port is open (USB adapter pulled), the port closes itself and
// says so through lost(); the next write opens it again once the device is back.
class SerialDisplayPort : public QObject, public DisplayPort {
    Q_OBJECT
public:
    // `factory` must outlive the port.
    explicit SerialDisplayPort(const platform::SerialPortFactory &factory, QObject *parent = nullptr);
    ~SerialDisplayPort() override;

    // Where and how to open; an open port on another device or with other settings is closed.
    void setTarget(const QString &devicePath, const settings::SerialPortConfig &line);
    QString devicePath() const { return m_devicePath; }

    bool isOpen() const override;
    bool open() override;
    bool write(const QByteArray &frame) override;
    void close() override;

    // The reason of the last failed open or write.
    QString lastError() const { return m_lastError; }
    // How long one frame may take to leave (a display with hardware handshake can hold it back).
    void setWriteTimeout(int milliseconds) { m_writeTimeout = milliseconds; }

Q_SIGNALS:
    void lost();

private:
    void onError(QSerialPort::SerialPortError error);
    // Waits until everything written has left the program; false when the port fails first.
    bool drain();
    void release();

    const platform::SerialPortFactory &m_factory;
    QString m_devicePath;
    settings::SerialPortConfig m_line;
    QPointer<QSerialPort> m_port;
    QString m_lastError;
    int m_writeTimeout = 2000;
    bool m_writing = false;
};

} // namespace zelvio::devices
