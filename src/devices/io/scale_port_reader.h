#pragma once

#include "devices/io/device_config.h"
#include "devices/scale_stream_parser.h"

#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QString>

class QTimer;

namespace zelvio::platform {
class SerialPortFactory;
}

namespace zelvio::devices {

// Reads the counter scale's port. It lives on its own thread (the device service moves it there), so
// a busy user interface never makes the port drop bytes; each accepted reading leaves through
// readingReceived(), which the service receives on the user interface's thread.
//
// A port that fails (device unplugged, read error) is closed and opened again every retry interval
// until the device is back.
class ScalePortReader : public QObject {
    Q_OBJECT
public:
    // `factory` must outlive the reader and be usable from the reader's thread.
    ScalePortReader(const ScaleDeviceConfig &config, const platform::SerialPortFactory &factory, int retryInterval);

    // Both run on the reader's thread.
    // Opens the port; when that fails, keeps trying every retry interval. True when it opened.
    bool start();
    // Closes the port and stops trying.
    void stop();

    // The reason the port is not open, empty while it is.
    QString errorText() const { return m_errorText; }

Q_SIGNALS:
    void readingReceived(zelvio::devices::ScaleReading reading);
    // The port opened (`connected`) or was lost or could not be opened (`errorText` tells why).
    void connectionChanged(bool connected, const QString &errorText);

private:
    bool tryOpen();
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void release();
    void retryLater();

    ScaleDeviceConfig m_config;
    const platform::SerialPortFactory &m_factory;
    int m_retryInterval;
    ScaleStreamParser m_parser;
    QPointer<QSerialPort> m_port;
    QTimer *m_retry = nullptr;
    QString m_errorText;
    bool m_running = false;
    bool m_reportedConnected = false;
};

} // namespace zelvio::devices
