#include "datastore/embedded_server.h"

#include <QDir>
#include <QFile>
#include <mysql.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace zelvio::datastore {

namespace {

struct ServerState {
    bool running = false;
    QString baseDir;
    QString dataDir;
};

ServerState &state()
{
    static ServerState s;
    return s;
}

void shutdownServer() { mysql_library_end(); }

} // namespace

QStringList EmbeddedServer::standardArgs()
{
    return {
        QStringLiteral("--lower-case-table-names=1"),
        QStringLiteral("--character-set-server=latin5"),
        QStringLiteral("--collation-server=latin5_turkish_ci"),
        QStringLiteral("--default-storage-engine=InnoDB"),
        QStringLiteral("--sql-mode=STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION"),
        QStringLiteral("--default-time-zone=SYSTEM"),
    };
}

bool EmbeddedServer::start(const QString &baseDir, const QString &dataDir, const QStringList &extraArgs,
                           QString *error)
{
    ServerState &s = state();
    const QString base = QDir(baseDir).absolutePath();
    const QString data = QDir(dataDir).absolutePath();
    if (s.running) {
        if (s.dataDir == data)
            return true;
        if (error)
            *error = QStringLiteral("Veri tabanı sunucusu başka bir veri klasörüyle çalışıyor: ") + s.dataDir;
        return false;
    }
    if (!QDir().mkpath(data)) {
        if (error)
            *error = QStringLiteral("Veri klasörü oluşturulamadı: ") + data;
        return false;
    }

    QStringList args{QStringLiteral("zelvio"), QStringLiteral("--basedir=") + base,
                     QStringLiteral("--datadir=") + data};
    args += standardArgs();
    args += extraArgs;
    // The server keeps pointers into argv for its lifetime.
    static std::vector<QByteArray> storage;
    static std::vector<char *> argv;
    storage.clear();
    argv.clear();
    for (const QString &a : args)
        storage.push_back(QFile::encodeName(a));
    for (QByteArray &b : storage)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    if (mysql_library_init(int(argv.size() - 1), argv.data(), nullptr) != 0) {
        if (error)
            *error = QStringLiteral("Gömülü veri tabanı sunucusu başlatılamadı.");
        return false;
    }
    s.running = true;
    s.baseDir = base;
    s.dataDir = data;
    std::atexit(shutdownServer);
    return true;
}

bool EmbeddedServer::isRunning() { return state().running; }

QString EmbeddedServer::dataDir() { return state().dataDir; }

} // namespace zelvio::datastore
