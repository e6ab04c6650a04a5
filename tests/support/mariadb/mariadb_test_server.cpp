/*
 * Sets up a private MariaDB server in a temporary folder and controls its process. The first start
 * creates the data folder, picks a port, launches the server and, as root, adds the account the
 * tests log in with. A restart only stops and launches again, so folder, port and account carry
 * over. Launching counts as done once the log announces readiness and a TCP connection succeeds;
 * failures come back as text in `why`, with the end of the server's output where there is some.
 */
#include "mariadb_test_server.h"

#include "datastore/connection.h"
#include "required_tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

namespace zelvio::test {

namespace {

int freePort()
{
    // Listening on port 0 yields a free port; the probe closes on return, which frees it for the
    // server. The result is 0 when even the probe cannot listen.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QStringList runAs()
{
    // The server refuses to run as root unless told to.
    return ::geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}

} // namespace

// The server is stopped before the members are destroyed, so the temporary folder is not removed
// under a running process.
MariaDbTestServer::~MariaDbTestServer() { stop(); }

bool MariaDbTestServer::start(QString *why)
{
    m_serverProgram = findTool(QStringLiteral("mariadbd"));
    const QString install = findTool(QStringLiteral("mariadb-install-db"));
    // Looks up both programs again so that the message names the missing one and its package.
    for (const QString &program : {QStringLiteral("mariadbd"), QStringLiteral("mariadb-install-db")}) {
        if (findTool(program).isEmpty()) {
            *why = QStringLiteral("the program %1 is not installed (Debian package %2)").arg(program, packageOf(program));
            return false;
        }
    }
    m_dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zelvio-mariadb-XXXXXX")));
    if (!m_dir->isValid()) {
        *why = m_dir->errorString();
        return false;
    }
    QProcess setup;
    // --no-defaults has to come first to be honoured. The "normal" method gives root a password
    // login, here without a password, instead of one tied to the Unix socket user; the root
    // connection below depends on it.
    setup.start(install, QStringList{QStringLiteral("--no-defaults"),
                                     QStringLiteral("--datadir=") + QDir(m_dir->path()).filePath(QStringLiteral("data")),
                                     QStringLiteral("--auth-root-authentication-method=normal"),
                                     QStringLiteral("--skip-test-db")}
                             + runAs());
    // Allows three minutes. A crash, a non-zero exit code and a time-out all count as failure, and
    // only the last 600 characters of the error output are reported.
    if (!setup.waitForFinished(180000) || setup.exitStatus() != QProcess::NormalExit || setup.exitCode() != 0) {
        *why = QStringLiteral("mariadb-install-db failed: ") + QString::fromUtf8(setup.readAllStandardError()).right(600);
        return false;
    }
    // Chosen here and not in launch(), so a restart comes back on the port the clients already
    // know.
    m_port = freePort();
    if (!launch(why))
        return false;

    datastore::ConnectionSettings root;
    root.mode = datastore::ConnectionSettings::Mode::Server;
    root.database.clear();
    root.port = m_port;
    root.user = QStringLiteral("root");
    datastore::Connection c;
    if (!c.open(root)) {
        *why = QStringLiteral("cannot connect as root: ") + c.lastOpenError();
        return false;
    }
    try {
        c.exec(QStringLiteral("CREATE USER zelvio@'127.0.0.1' IDENTIFIED BY :P"), {{QStringLiteral("P"), password()}});
        c.exec(QStringLiteral("GRANT ALL ON *.* TO zelvio@'127.0.0.1'"));
    } catch (const std::exception &e) {
        *why = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

bool MariaDbTestServer::launch(QString *why)
{
    const QString dir = m_dir->path();
    m_server = std::make_unique<QProcess>();
    // mariadbd logs to standard error; merging the channels lets the readiness check read
    // everything with readAll().
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    m_server->start(m_serverProgram,
                    QStringList{QStringLiteral("--no-defaults"),
                                QStringLiteral("--datadir=") + QDir(dir).filePath(QStringLiteral("data")),
                                QStringLiteral("--socket=") + QDir(dir).filePath(QStringLiteral("sock")),
                                QStringLiteral("--pid-file=") + QDir(dir).filePath(QStringLiteral("pid")),
                                QStringLiteral("--port=%1").arg(m_port), QStringLiteral("--bind-address=127.0.0.1"),
                                QStringLiteral("--lower-case-table-names=1"), QStringLiteral("--sql-mode="),
                                QStringLiteral("--skip-log-bin"), QStringLiteral("--innodb-buffer-pool-size=64M"),
                                QStringLiteral("--innodb-log-file-size=16M"), QStringLiteral("--innodb-flush-log-at-trx-commit=0")}
                        + runAs());
    if (!m_server->waitForStarted(30000)) {
        *why = QStringLiteral("mariadbd did not start: ") + m_server->errorString();
        return false;
    }
    return waitUntilReady(why);
}

bool MariaDbTestServer::waitUntilReady(QString *why)
{
    QElapsedTimer t;
    t.start();
    QByteArray log;
    while (t.elapsed() < 120000) {
        // A server that dies while starting is reported at once with its last output, instead of
        // after the full two minutes.
        if (m_server->state() != QProcess::Running) {
            log += m_server->readAll();
            *why = QStringLiteral("mariadbd ended: ") + QString::fromUtf8(log.right(800));
            return false;
        }
        m_server->waitForReadyRead(200);
        // The log is accumulated because the phrase sought may arrive split over two reads.
        log += m_server->readAll();
        // Once the phrase is in the log it stays there, so each further round tries the connection
        // again until the server accepts one.
        if (log.contains("ready for connections")) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (s.waitForConnected(1000))
                return true;
        }
    }
    *why = QStringLiteral("mariadbd not ready in time: ") + QString::fromUtf8(log.right(800));
    return false;
}

bool MariaDbTestServer::restart(QString *why)
{
    // stop() returns after the old process has ended, so the new one does not compete with it for
    // the folder or the port.
    stop();
    return launch(why);
}

void MariaDbTestServer::stop()
{
    // Nothing to do before the first launch or after an earlier stop, so the destructor can call
    // this in any state.
    if (!m_server)
        return;
    if (m_server->state() == QProcess::Running) {
        m_server->terminate(); // a clean shutdown, as when the shop's server is restarted
        // After a minute without a clean exit the process is killed, and waited for again so that
        // it is gone when this returns.
        if (!m_server->waitForFinished(60000)) {
            m_server->kill();
            m_server->waitForFinished();
        }
    }
    m_server.reset();
}

bool MariaDbTestServer::isRunning() const { return m_server && m_server->state() == QProcess::Running; }

} // namespace zelvio::test
