#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zelvio::test {

// A MariaDB server of the test's own: a temporary data folder, a free loopback port, no option file
// of the machine, and deliberately loose settings (an empty sql_mode) so that the program's session
// has to bring its own rules. Started once per suite; `restart` stops and starts it on the same
// folder and port, as a shop's server restarts under its tills.
class MariaDbTestServer {
public:
    ~MariaDbTestServer();

    // False with `why` when the server programs are missing or it does not start.
    bool start(QString *why);
    bool restart(QString *why);
    void stop();
    bool isRunning() const;

    int port() const { return m_port; }
    QString folder() const { return m_dir ? m_dir->path() : QString(); }
    // A user with a password and every right (the program's session uses it).
    static QString user() { return QStringLiteral("zelvio"); }
    static QString password() { return QStringLiteral("gizli parola"); }

private:
    bool launch(QString *why);
    bool waitUntilReady(QString *why);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_server;
    QString m_serverProgram;
    int m_port = 0;
};

} // namespace zelvio::test
