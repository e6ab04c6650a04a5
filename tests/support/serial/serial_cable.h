#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSerialPort>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zelvio::test {

// Two pseudo-terminals joined by socat, as a null-modem cable joins two serial ports: `endA` for
// the program, `endB` for the test playing the device. stop() is the cable pulled (both ends
// vanish); start() again brings them back under the same names. A test that uses one starts with
// REQUIRE_TOOL("socat") (required_tools.h).
class SerialCable {
public:
    SerialCable();
    ~SerialCable();
    SerialCable(const SerialCable &) = delete;
    SerialCable &operator=(const SerialCable &) = delete;

    // False with `error` set when socat did not come up or its ends did not appear.
    bool start(QString *error = nullptr);
    // Pulls the cable and waits until both ends are gone.
    void stop();

private:
    QTemporaryDir m_dir;
    QProcess m_socat;

public:
    const QString endA;
    const QString endB;
};

// A single pseudo-terminal: a serial device that really opens, without hardware and without socat,
// for tests that only need a port to exist.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;
    // The device path; empty when no pseudo-terminal could be made.
    const QString &path() const { return m_path; }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};

// The device's end of a cable (or any port path) opened as the program opens its ports: 9600 8N1, no
// flow control. Null, with a failed expectation, when it cannot be opened.
std::unique_ptr<QSerialPort> openDeviceEnd(const QString &path);

// Writes as a device does and returns once the bytes have left (a failed assertion otherwise).
void send(QSerialPort &port, const QByteArray &bytes);

// Everything `port` received, waiting until `size` bytes are there or nothing more comes for a few
// seconds.
QByteArray receive(QSerialPort &port, qsizetype size);

} // namespace zelvio::test
