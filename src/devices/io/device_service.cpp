/*
 * Wires the display port to the pole display and runs one scale reader at a time on a worker
 * thread. Reader signals come back queued, each tagged with the generation its reader was made
 * under, so reports of a replaced reader can be told apart and dropped. Starting and stopping a
 * reader block until its own thread has done the work. Readings are stored and announced in
 * publishReading(), state changes in setScaleState().
 */
#include "devices/io/device_service.h"

#include "devices/io/scale_port_reader.h"
#include "devices/io/serial_display_port.h"
#include "platform/serial_port_factory.h"

namespace zelvio::devices {

DeviceService::DeviceService(QObject *parent)
    : DeviceService(std::make_shared<const platform::SerialPortFactory>(), parent)
{
}

DeviceService::DeviceService(std::shared_ptr<const platform::SerialPortFactory> factory, QObject *parent)
    : QObject(parent)
    , m_factory(std::move(factory))
{
    // Queued signals copy their arguments through the meta-type system, and readings cross from
    // the scale's thread to this one.
    qRegisterMetaType<ScaleReading>();
    m_displayPort = new SerialDisplayPort(*m_factory, this);
    m_display = new PoleDisplay(*m_displayPort, this);
    connect(m_display, &PoleDisplay::stateChanged, this, &DeviceService::displayStateChanged);
    connect(m_displayPort, &SerialDisplayPort::lost, m_display, &PoleDisplay::portLost);
    m_scaleThread.setObjectName(QStringLiteral("zelvio-scale"));
}

DeviceService::~DeviceService()
{
    // The ports close while the scale's event loop still runs: stopScale() blocks on a call
    // executed there and would wait forever once the loop had quit. The wait() matters because
    // destroying a running QThread is fatal.
    closePorts();
    m_scaleThread.quit();
    m_scaleThread.wait();
}

void DeviceService::configureDisplay(const DisplayDeviceConfig &config)
{
    m_displayConfig = config;
    // Target, protocol and texts are in place before setInUse(), so that switching the display on
    // meets the new settings.
    m_displayPort->setTarget(config.devicePath, config.line);
    m_display->setProtocol(config.protocol);
    m_display->setTexts(config.texts);
    m_display->setInUse(config.inUse);
}

bool DeviceService::configureScale(const ScaleDeviceConfig &config)
{
    // The same settings again (the settings window applied them once more): the open port stays,
    // a lost one keeps being retried.
    if (m_reader && config == m_scaleConfig)
        return m_scaleState == ScaleState::Connected;
    stopScale();
    m_scaleConfig = config;
    if (!config.inUse) {
        setScaleState(ScaleState::Off);
        return true;
    }
    if (!m_scaleThread.isRunning())
        m_scaleThread.start();

    // A first reader gets generation 1. When it is replaced, stopScale() raises the number to 2
    // and the new reader gets 3, so late reports tagged 1 no longer match.
    const quint64 generation = ++m_generation;
    // Made without a parent, because Qt refuses to move an object with a parent to another thread.
    // The retry interval is copied here, so a later setScaleRetryInterval() affects only the next
    // reader.
    m_reader = new ScalePortReader(config, *m_factory, m_retryInterval);
    m_reader->moveToThread(&m_scaleThread);
    connect(m_reader, &ScalePortReader::readingReceived, this,
            [this, generation](const ScaleReading &reading) { onReading(generation, reading); });
    connect(m_reader, &ScalePortReader::connectionChanged, this,
            [this, generation](bool connected, const QString &errorText) {
                onScaleConnection(generation, connected, errorText);
            });

    bool opened = false;
    ScalePortReader *reader = m_reader;
    // Blocks the caller while the port is opened, and would deadlock if called from the scale's
    // thread.
    QMetaObject::invokeMethod(reader, [reader] { return reader->start(); }, Qt::BlockingQueuedConnection, &opened);
    // The state follows at once, not only when the queued report arrives.
    m_scaleError = opened ? QString() : reader->errorText();
    setScaleState(opened ? ScaleState::Connected : ScaleState::Unavailable);
    return opened;
}

void DeviceService::stopScale()
{
    if (!m_reader)
        return;
    ScalePortReader *reader = m_reader;
    m_reader = nullptr;
    ++m_generation;
    reader->disconnect(this);
    // The reader's timer and port live on its thread, so they must be torn down there.
    QMetaObject::invokeMethod(reader, [reader] { reader->stop(); }, Qt::BlockingQueuedConnection);
    // Deleted on its own thread, after whatever it still has queued there.
    reader->deleteLater();
    if (m_reading != ScaleReading())
        publishReading(ScaleReading());
}

void DeviceService::closePorts()
{
    // The thread itself keeps running, so configureScale() can put a new reader on it afterwards.
    stopScale();
    setScaleState(ScaleState::Off);
    m_displayPort->close();
}

QString DeviceService::scaleStatusText() const
{
    if (m_scaleState != ScaleState::Unavailable)
        return {};
    return QStringLiteral("Teraziden %1 portundan veri alınamıyor!").arg(m_scaleConfig.portCaption);
}

std::optional<util::Quantity> DeviceService::weight() const
{
    if (m_scaleState != ScaleState::Connected || !m_reading.hasWeight())
        return std::nullopt;
    return m_reading.weight;
}

void DeviceService::onReading(quint64 generation, const ScaleReading &reading)
{
    // A scale that repeats an unchanged weight causes no further signal.
    if (generation != m_generation || reading == m_reading)
        return;
    publishReading(reading);
}

void DeviceService::publishReading(const ScaleReading &reading)
{
    m_reading = reading;
    Q_EMIT weightChanged(reading.weight, reading.caption);
}

void DeviceService::onScaleConnection(quint64 generation, bool connected, const QString &errorText)
{
    if (generation != m_generation)
        return;
    m_scaleError = connected ? QString() : errorText;
    // The weight is cleared before the state changes, so a listener to scaleStateChanged() already
    // finds no reading.
    if (!connected && m_reading != ScaleReading())
        publishReading(ScaleReading());
    setScaleState(connected ? ScaleState::Connected : ScaleState::Unavailable);
}

void DeviceService::setScaleState(ScaleState state)
{
    // Swallows the queued report of an opening that configureScale() has already announced.
    if (state == m_scaleState)
        return;
    m_scaleState = state;
    Q_EMIT scaleStateChanged(state);
}

} // namespace zelvio::devices
