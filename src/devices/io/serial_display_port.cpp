/*
 * Sends frames to the customer display with blocking writes. setTarget() only records where to
 * open and closes a port that no longer matches; open() must succeed before write() accepts a
 * frame. During a write m_writing is set, so that onError() leaves the port in place and the
 * result goes back through the return value. Only a fatal error outside a write releases the port
 * and emits lost().
 */
#include "devices/io/serial_display_port.h"

#include "devices/io/serial_line_control.h"
#include "platform/serial_port_factory.h"

namespace zelvio::devices {

SerialDisplayPort::SerialDisplayPort(const platform::SerialPortFactory &factory, QObject *parent)
    : QObject(parent)
    , m_factory(factory)
{
}

SerialDisplayPort::~SerialDisplayPort()
{
    close();
}

void SerialDisplayPort::setTarget(const QString &devicePath, const settings::SerialPortConfig &line)
{
    if (devicePath == m_devicePath && line == m_line)
        return;
    close();
    m_devicePath = devicePath;
    m_line = line;
}

bool SerialDisplayPort::isOpen() const
{
    return m_port && m_port->isOpen();
}

bool SerialDisplayPort::open()
{
    if (isOpen())
        return true;
    // A port object may still be held although it is no longer open; it goes before a new one
    // takes its place.
    release();
    if (m_devicePath.isEmpty()) {
        m_lastError = QStringLiteral("Müşteri ekranı için port seçilmemiş.");
        return false;
    }
    std::unique_ptr<QSerialPort> port = m_factory.open(m_devicePath, m_line, &m_lastError);
    if (!port)
        return false;
    m_port = port.release();
    m_port->setParent(this);
    raiseDataTerminalReady(*m_port);
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialDisplayPort::onError);
    // The display has nothing to say; whatever it sends is read and forgotten so that the buffer
    // cannot grow.
    connect(m_port, &QSerialPort::readyRead, m_port, [port = m_port.data()] { port->readAll(); });
    return true;
}

bool SerialDisplayPort::write(const QByteArray &frame)
{
    if (!isOpen()) {
        m_lastError = QStringLiteral("Müşteri ekranı portu açık değil.");
        return false;
    }
    m_writing = true;
    // A short count or -1 means the frame was not taken whole and counts as a failure.
    const bool queued = m_port->write(frame) == frame.size();
    const bool written = queued && drain();
    m_writing = false;
    if (!written && m_port)
        m_lastError = m_port->errorString();
    return written;
}

bool SerialDisplayPort::drain()
{
    // One wait may cover only part of the pending bytes, so the loop runs until none are left.
    // Each pass waits up to m_writeTimeout, 2000 ms by default.
    while (m_port && m_port->isOpen() && m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(m_writeTimeout))
            return false;
    }
    return m_port && m_port->isOpen() && !isFatalPortError(m_port->error());
}

void SerialDisplayPort::close()
{
    // After a fatal error the pending bytes have nowhere to go, so closing does not wait for them.
    if (isOpen() && !isFatalPortError(m_port->error()))
        drain();
    release();
}

void SerialDisplayPort::release() { releasePort(m_port, this); }

void SerialDisplayPort::onError(QSerialPort::SerialPortError error)
{
    if (!isFatalPortError(error)) {
        if (error != QSerialPort::NoError && m_port)
            m_port->clearError();
        return;
    }
    if (m_port)
        m_lastError = m_port->errorString();
    // A failing write reports through its return value and the display closes the port then; an
    // error while idle means the device went away.
    if (m_writing)
        return;
    // Released before the signal, so a listener to lost() finds the port closed.
    release();
    Q_EMIT lost();
}

} // namespace zelvio::devices
