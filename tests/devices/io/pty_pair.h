#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace zelvio::devices::testing {

// Two pseudo-terminals joined by socat, as a null-modem cable joins two serial ports: `endA` for
// the program, `endB` for the test playing the device. stop() is the cable pulled (both ends
// vanish); start() again brings them back under the same names.
class PtyPair {
public:
    PtyPair()
        : endA(QDir(m_dir.path()).filePath(QStringLiteral("ttyA")))
        , endB(QDir(m_dir.path()).filePath(QStringLiteral("ttyB")))
    {
    }
    ~PtyPair() { stop(); }

    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(); }

    // False with `error` set when socat did not come up.
    bool start(QString *error = nullptr)
    {
        m_socat.start(QStandardPaths::findExecutable(QStringLiteral("socat")),
                      {QStringLiteral("pty,raw,echo=0,link=") + endA, QStringLiteral("pty,raw,echo=0,link=") + endB});
        if (!m_socat.waitForStarted()) {
            if (error)
                *error = m_socat.errorString();
            return false;
        }
        for (int i = 0; i < 500 && !(QFileInfo::exists(endA) && QFileInfo::exists(endB)); ++i)
            QThread::msleep(10);
        const bool up = QFileInfo::exists(endA) && QFileInfo::exists(endB);
        if (!up && error)
            *error = QString::fromLocal8Bit(m_socat.readAllStandardError());
        return up;
    }

    void stop()
    {
        if (m_socat.state() == QProcess::NotRunning)
            return;
        m_socat.terminate();
        m_socat.waitForFinished(3000);
        for (int i = 0; i < 300 && (QFileInfo::exists(endA) || QFileInfo::exists(endB)); ++i)
            QThread::msleep(10);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;

public:
    const QString endA;
    const QString endB;
};

// Runs the event loop until `done` holds or `milliseconds` pass; the caller asserts on the result.
inline bool waitFor(const std::function<bool()> &done, int milliseconds = 5000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace zelvio::devices::testing
