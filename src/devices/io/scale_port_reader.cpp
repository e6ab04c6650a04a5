/*
 * Opens the scale's port, feeds the incoming bytes to the stream parser and emits the readings
 * that come out. start() makes the first attempt; further ones come from a timer armed after a
 * failed open or a fatal error. m_running holds back retries once stop() has run, while
 * m_errorText and m_reportedConnected remember what was last reported.
 */
#include "devices/io/scale_port_reader.h"

#include "devices/io/serial_line_control.h"
#include "platform/serial_port_factory.h"

#include <QTimer>

namespace zelvio::devices {

ScalePortReader::ScalePortReader(const ScaleDeviceConfig &config, const platform::SerialPortFactory &factory,
                                 int retryInterval)
    : m_config(config)
    , m_factory(factory)
    , m_retryInterval(retryInterval)
    , m_parser(config.make, config.unit)
{
}

bool ScalePortReader::start()
{
    m_running = true;
    if (!m_retry) {
        // Made here, on the reader's thread, so that it fires there.
        m_retry = new QTimer(this);
        // Single shot, so the next wait begins only after an attempt has failed and slow openings
        // cannot pile up.
        m_retry->setSingleShot(true);
        connect(m_retry, &QTimer::timeout, this, [this] {
            if (m_running && !tryOpen())
                retryLater();
        });
    }
    if (tryOpen())
        return true;
    retryLater();
    return false;
}

void ScalePortReader::stop()
{
    m_running = false;
    if (m_retry) {
        m_retry->stop();
        delete m_retry;
        m_retry = nullptr;
    }
    release();
}

bool ScalePortReader::tryOpen()
{
    // Stands as the reason when the path is empty, since no opening is attempted then.
    QString error = QStringLiteral("Terazi için port seçilmemiş.");
    std::unique_ptr<QSerialPort> port;
    if (!m_config.devicePath.isEmpty())
        port = m_factory.open(m_config.devicePath, m_config.line, &error);
    if (!port) {
        // Said once per outage, not on every retry.
        if (error != m_errorText || m_reportedConnected) {
            m_errorText = error;
            m_reportedConnected = false;
            Q_EMIT connectionChanged(false, m_errorText);
        }
        return false;
    }
    m_port = port.release();
    m_port->setParent(this);
    raiseDataTerminalReady(*m_port);
    // Drops a half-received frame from before an outage, which would otherwise be joined to the
    // new bytes.
    m_parser.reset();
    // Connected after the control lines are set, so errors from that step do not reach onError().
    connect(m_port, &QSerialPort::readyRead, this, &ScalePortReader::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &ScalePortReader::onError);
    m_errorText.clear();
    m_reportedConnected = true;
    // Emitted ahead of any reading, so the service is already connected when the first weight
    // arrives.
    Q_EMIT connectionChanged(true, QString());
    // Bytes that arrived between opening and connecting.
    if (m_port->bytesAvailable() > 0)
        onReadyRead();
    return true;
}

void ScalePortReader::onReadyRead()
{
    if (!m_port)
        return;
    const QByteArray chunk = m_port->readAll();
    for (const ScaleReading &reading : m_parser.feed(chunk))
        Q_EMIT readingReceived(reading);
}

void ScalePortReader::onError(QSerialPort::SerialPortError error)
{
    if (!isFatalPortError(error)) {
        // clearError() itself emits errorOccurred with NoError; leaving that value out keeps this
        // from calling itself again.
        if (error != QSerialPort::NoError && m_port)
            m_port->clearError();
        return;
    }
    // Read before release(), which sets m_port to null.
    m_errorText = m_port ? m_port->errorString() : QString();
    release();
    m_reportedConnected = false;
    Q_EMIT connectionChanged(false, m_errorText);
    if (m_running)
        retryLater();
}

void ScalePortReader::release() { releasePort(m_port, this); }

void ScalePortReader::retryLater()
{
    if (m_retry && m_running)
        m_retry->start(m_retryInterval);
}

} // namespace zelvio::devices
