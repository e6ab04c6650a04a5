/*
 * Runs socat to link two pseudo-terminals under fixed names in a temporary folder, and moves bytes
 * through serial ports with blocking waits, so a test needs no event loop of its own. Starting
 * waits for both names to appear and stopping waits for both to vanish, so on success a caller can
 * act on the new state at once.
 */
#include "serial_cable.h"

#include "platform/serial_port_factory.h"
#include "required_tools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

namespace zelvio::test {

namespace {

// socat makes and removes the ends on its own time; nothing signals it, so the files are looked for.
bool waitForFiles(const QStringList &paths, bool present, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    auto done = [&] {
        for (const QString &p : paths) {
            if (QFileInfo::exists(p) != present)
                return false;
        }
        return true;
    };
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

} // namespace

// The folder is declared before the two paths in the class, so it exists when they are built from
// it.
SerialCable::SerialCable()
    : endA(QDir(m_dir.path()).filePath(QStringLiteral("ttyA")))
    , endB(QDir(m_dir.path()).filePath(QStringLiteral("ttyB")))
{
}

SerialCable::~SerialCable() { stop(); }

bool SerialCable::start(QString *error)
{
    const QString socat = findTool(QStringLiteral("socat"));
    if (socat.isEmpty()) {
        if (error)
            *error = QStringLiteral("socat is not installed");
        return false;
    }
    // Raw mode without echo passes the bytes through unchanged and keeps an end from sending back
    // what it receives.
    m_socat.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + endA, QStringLiteral("pty,raw,echo=0,link=") + endB});
    if (!m_socat.waitForStarted()) {
        if (error)
            *error = m_socat.errorString();
        return false;
    }
    const bool up = waitForFiles({endA, endB}, true, 5000);
    if (!up && error)
        *error = QString::fromLocal8Bit(m_socat.readAllStandardError());
    return up;
}

void SerialCable::stop()
{
    // Makes a second stop harmless, as when the destructor follows a test that already pulled the
    // cable.
    if (m_socat.state() == QProcess::NotRunning)
        return;
    // A polite end, not a kill, gives socat the chance to remove its links.
    m_socat.terminate();
    m_socat.waitForFinished(3000);
    waitForFiles({endA, endB}, false, 3000);
}

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0)
        m_path = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

std::unique_ptr<QSerialPort> openDeviceEnd(const QString &path)
{
    QString error;
    auto port = platform::SerialPortFactory().open(path, settings::SerialPortConfig{}, &error);
    EXPECT_TRUE(port) << path.toStdString() << ": " << error.toStdString();
    return port;
}

void send(QSerialPort &port, const QByteArray &bytes)
{
    ASSERT_EQ(port.write(bytes), bytes.size());
    while (port.bytesToWrite() > 0)
        ASSERT_TRUE(port.waitForBytesWritten(3000));
}

QByteArray receive(QSerialPort &port, qsizetype size)
{
    QByteArray got = port.readAll();
    // The three seconds begin anew with each arrival. The result can be longer than asked: for 5
    // bytes arriving as 3 and then 4, it returns 7.
    while (got.size() < size && port.waitForReadyRead(3000))
        got += port.readAll();
    return got;
}

} // namespace zelvio::test
