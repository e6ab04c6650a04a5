#pragma once

#include "devices/io/device_config.h"
#include "devices/pole_display.h"
#include "devices/scale_stream_parser.h"
#include "util/fixed_point.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>
#include <optional>

namespace zelvio::platform {
class SerialPortFactory;
}

namespace zelvio::devices {

class ScalePortReader;
class SerialDisplayPort;

enum class ScaleState {
    Off,         // the scale is not in use
    Connected,   // the port is open and being read
    Unavailable, // in use, but the port could not be opened or was lost; retried periodically
};

// The program's two serial devices, the customer pole display and the counter scale, for the whole
// run. It opens, reopens and closes their ports and publishes the weight and both devices' states;
// the counter and the settings window only configure it and listen.
//
// The display is written on the calling (user interface) thread; the scale is read on a thread of
// its own. A device that goes away is closed without a message and taken up again when it is back:
// the display at its next write, the scale by a retry every few seconds.
class DeviceService : public QObject {
    Q_OBJECT
public:
    // With the program's serial ports.
    explicit DeviceService(QObject *parent = nullptr);
    // With ports opened by `factory` (shared with the scale's thread).
    explicit DeviceService(std::shared_ptr<const platform::SerialPortFactory> factory, QObject *parent = nullptr);
    // Flushes and closes both ports and stops the scale's thread.
    ~DeviceService() override;

    // --- customer display
    // Applies new settings; an open port on another device or with other line settings is closed.
    void configureDisplay(const DisplayDeviceConfig &config);
    const DisplayDeviceConfig &displayConfig() const { return m_displayConfig; }
    // What the counter and the settings window call (greeting, product added, totals, …).
    PoleDisplay &display() { return *m_display; }
    DisplayState displayState() const { return m_display->state(); }

    // --- scale
    // Applies new settings: closes the old port, and when the scale is in use opens the new one on
    // the scale's thread. Returns false when the scale is in use and its port could not be opened
    // (scaleErrorText() says why); it is retried in the background all the same.
    bool configureScale(const ScaleDeviceConfig &config);
    const ScaleDeviceConfig &scaleConfig() const { return m_scaleConfig; }
    ScaleState scaleState() const { return m_scaleState; }
    // The port's error while the scale is unavailable, empty otherwise.
    QString scaleErrorText() const { return m_scaleError; }
    // "Teraziden Com3 portundan veri alınamıyor!" while the scale is unavailable, empty otherwise.
    QString scaleStatusText() const;
    // The weight on the scale: the last reading when it is positive and the scale is connected.
    std::optional<util::Quantity> weight() const;
    // The text the scale display shows (digits and a point, kilograms); empty before any reading.
    QString weightCaption() const { return m_reading.caption; }
    // How long the scale waits before it tries a lost port again (milliseconds).
    void setScaleRetryInterval(int milliseconds) { m_retryInterval = milliseconds; }

    // Stops the scale and closes both ports, after every pending byte has gone out (program end).
    void closePorts();

Q_SIGNALS:
    // Each new reading, on the user interface's thread: the weight in kilograms (zero or negative
    // when there is nothing to sell) and the caption of the scale display. A lost scale clears it
    // (zero, empty caption): a weight from a scale that is gone must not be sold.
    void weightChanged(zelvio::util::Quantity weight, const QString &caption);
    void scaleStateChanged(zelvio::devices::ScaleState state);
    void displayStateChanged(zelvio::devices::DisplayState state);

private:
    void stopScale();
    void onReading(quint64 generation, const ScaleReading &reading);
    void onScaleConnection(quint64 generation, bool connected, const QString &errorText);
    void setScaleState(ScaleState state);
    void publishReading(const ScaleReading &reading);

    std::shared_ptr<const platform::SerialPortFactory> m_factory;

    DisplayDeviceConfig m_displayConfig;
    SerialDisplayPort *m_displayPort = nullptr;
    PoleDisplay *m_display = nullptr;

    ScaleDeviceConfig m_scaleConfig;
    QThread m_scaleThread;
    ScalePortReader *m_reader = nullptr;
    // Readings and state changes already queued by a reader that was replaced are ignored.
    quint64 m_generation = 0;
    ScaleState m_scaleState = ScaleState::Off;
    QString m_scaleError;
    ScaleReading m_reading;
    int m_retryInterval = 2000;
};

} // namespace zelvio::devices

Q_DECLARE_METATYPE(zelvio::devices::ScaleState)
