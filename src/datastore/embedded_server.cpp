#include "datastore/embedded_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zelvio::datastore {

namespace {

struct ServerState {
    bool running = false;
    bool ended = false;
    bool dataFolder = false;
    bool folderHandle = false; // the data folder is reached through kDataFolderHandle
    QString baseDir;
    QString dataDir;
    QStringList startupLog;
    // The server keeps pointers into argv for its lifetime.
    std::vector<QByteArray> argStorage;
    std::vector<char *> argv;
    std::unique_ptr<QTemporaryDir> scratch;
    // The server's own temporary files (internal temporary tables, sort files).
    std::unique_ptr<QTemporaryDir> tempFiles;
};

ServerState &state()
{
    static ServerState s;
    return s;
}

void shutdownAtExit()
{
    ServerState &s = state();
    if (s.running) {
        s.running = false;
        s.ended = true;
        mysql_library_end();
    }
}

// The library writes its start-up messages to the process's standard error. They are caught in a
// file while it starts: on success they are notes for the in-memory log (a fresh folder always
// complains about system tables it does not need), on failure they are the reason to show.
class StandardErrorCapture {
public:
    StandardErrorCapture()
    {
#ifdef Q_OS_UNIX
        std::fflush(stderr);
        m_file = std::tmpfile();
        if (!m_file)
            return;
        m_saved = ::dup(STDERR_FILENO);
        if (m_saved < 0 || ::dup2(::fileno(m_file), STDERR_FILENO) < 0) {
            restore();
            return;
        }
#endif
    }
    ~StandardErrorCapture() { finish(); }
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

    // Restores standard error and returns what was written meanwhile.
    QByteArray finish()
    {
        QByteArray text;
#ifdef Q_OS_UNIX
        if (!m_file)
            return text;
        std::fflush(stderr);
        restore();
        std::rewind(m_file);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            text.append(buffer, qsizetype(n));
        std::fclose(m_file);
        m_file = nullptr;
#endif
        return text;
    }

private:
#ifdef Q_OS_UNIX
    void restore()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
    }
    std::FILE *m_file = nullptr;
    int m_saved = -1;
#endif
};

// "Got ERROR: "text" errno: 2000" → "text"; other lines unchanged. Errors are marked so that a
// failure can show them first.
QStringList logLines(const QByteArray &captured, QStringList *errors)
{
    static const QRegularExpression got(QStringLiteral("^Got ([A-Z]+): \"(.*)\" errno: \\d+$"));
    QStringList lines;
    for (const QString &raw : QString::fromUtf8(captured).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = got.match(line);
        const QString text = m.hasMatch() ? m.captured(2) : line;
        lines << text;
        if (errors && ((m.hasMatch() && m.captured(1) == QLatin1String("ERROR")) || line.contains(QLatin1String("[ERROR]"))))
            *errors << text;
    }
    return lines;
}

QString failureText(const QStringList &lines, const QStringList &errors)
{
    QString text = QStringLiteral("Gömülü veri tabanı sunucusu başlatılamadı.");
    const QStringList &reason = errors.isEmpty() ? lines : errors;
    // The first few lines name the cause; what follows is the server giving up plugin by plugin.
    const QStringList shown = reason.mid(0, 6);
    if (!shown.isEmpty())
        text += QStringLiteral("\nSunucunun bildirdiği neden:\n") + shown.join(QLatin1Char('\n'));
    return text;
}

#ifdef Q_OS_LINUX
// The embedded server names every file of its data folder by the folder's full path: unlike the
// stand-alone server, which moves into its data folder and names files "./…", the library stays in
// the program's working folder, and InnoDB then takes the absolute folder path as the prefix of
// every tablespace file. Those names go into the redo log and the DDL log, so after an unclean stop
// crash recovery follows them: a copy of the folder recovers into the ORIGINAL folder's files (which
// then never start again), a moved folder finds nothing, and a table created shortly before the
// stop gets the folder prefixed twice. The server turns any relative --datadir into an absolute one.
//
// So the server is given a path that names the data folder through this process's own handle on
// it: "/proc/self/fd/N" is the same text in every process and every copy, and always leads to the
// folder that this process opened. Copies and moved folders then recover on their own files.
constexpr int kDataFolderHandle = 990;

QString locationFreePath(const QString &dataDir, bool *handleTaken)
{
    *handleTaken = false;
    const int fd = ::open(QFile::encodeName(dataDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return dataDir;
    // The number must be the same in every run; never take it from someone else.
    const bool taken = ::fcntl(kDataFolderHandle, F_GETFD) != -1;
    if (taken || ::dup3(fd, kDataFolderHandle, O_CLOEXEC) < 0) {
        ::close(fd);
        return dataDir;
    }
    ::close(fd);
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(kDataFolderHandle);
    if (!QFileInfo(path).isDir()) { // no /proc
        ::close(kDataFolderHandle);
        return dataDir;
    }
    *handleTaken = true;
    return path;
}
#else
QString locationFreePath(const QString &dataDir, bool *handleTaken)
{
    *handleTaken = false;
    return dataDir;
}
#endif

void releaseFolderHandle()
{
#ifdef Q_OS_LINUX
    if (state().folderHandle) {
        ::close(kDataFolderHandle);
        state().folderHandle = false;
    }
#endif
}

bool initialise(const QStringList &args, QString *error)
{
    ServerState &s = state();
    s.argStorage.clear();
    s.argv.clear();
    for (const QString &a : args)
        s.argStorage.push_back(QFile::encodeName(a));
    for (QByteArray &b : s.argStorage)
        s.argv.push_back(b.data());
    s.argv.push_back(nullptr);

    StandardErrorCapture capture;
    const int rc = mysql_library_init(int(s.argv.size() - 1), s.argv.data(), nullptr);
    QStringList errors;
    s.startupLog = logLines(capture.finish(), &errors);
    if (rc != 0) {
        if (error)
            *error = failureText(s.startupLog, errors);
        return false;
    }
    return true;
}

QStringList commonArgs()
{
    // --no-defaults only works as the very first option.
    QStringList args{QStringLiteral("zelvio"), QStringLiteral("--no-defaults")};
    // A starting server deletes every "#sql…" file in its temporary folder as a leftover of its own
    // crash. In the shared system folder that is the live temporary tables of any other program on the
    // machine using the library (a till and the setup tool or the report runner, tests side by side):
    // their next query fails with "Error on delete of '#sql-temptable…'". Each process gets a folder of
    // its own, made before the shutdown handler is registered so it is removed after the server ends.
    // When it cannot be made the server keeps its default rather than not start.
    ServerState &s = state();
    if (!s.tempFiles)
        s.tempFiles = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zelvio-gecici-XXXXXX")));
    if (s.tempFiles->isValid())
        args << QStringLiteral("--tmpdir=") + s.tempFiles->path();
    return args;
}

} // namespace

QString EmbeddedServer::strictSqlMode()
{
    return QStringLiteral("STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION");
}

QStringList EmbeddedServer::standardArgs()
{
    return {
        QStringLiteral("--lower-case-table-names=1"),
        QStringLiteral("--character-set-server=latin5"),
        QStringLiteral("--collation-server=latin5_turkish_ci"),
        QStringLiteral("--default-storage-engine=InnoDB"),
        QStringLiteral("--sql-mode=") + strictSqlMode(),
        QStringLiteral("--default-time-zone=SYSTEM"),
        // Tables live in the system tablespace: InnoDB finds it (and its redo log) from these options
        // at every start, never by a name written into the log. Per-table files are named in the log
        // with the full path the embedded server gives them, and recovery of a table created shortly
        // before an unclean stop puts the folder in front of that full path again and never starts.
        QStringLiteral("--innodb-file-per-table=0"),
    };
}

bool EmbeddedServer::start(const QString &baseDir, const QString &dataDir, const QStringList &extraArgs,
                           QString *error)
{
    ServerState &s = state();
    const QString base = QDir(baseDir).absolutePath();
    const QString data = QDir(dataDir).absolutePath();
    if (s.running) {
        if (s.dataFolder && s.dataDir == data)
            return true;
        if (error)
            *error = QStringLiteral("Veri tabanı sunucusu başka bir veri klasörüyle çalışıyor: ") + s.dataDir;
        return false;
    }
    if (s.ended) {
        if (error)
            *error = QStringLiteral("Gömülü veri tabanı sunucusu kapatıldı; program yeniden başlatılmalı.");
        return false;
    }
    if (!QDir().mkpath(data)) {
        if (error)
            *error = QStringLiteral("Veri klasörü oluşturulamadı: ") + data;
        return false;
    }

    QStringList args = commonArgs();
    args << QStringLiteral("--basedir=") + base
         << QStringLiteral("--datadir=") + locationFreePath(data, &s.folderHandle);
    args += standardArgs();
    args += extraArgs;
    if (!initialise(args, error)) {
        releaseFolderHandle();
        return false;
    }
    s.running = true;
    s.dataFolder = true;
    s.baseDir = base;
    s.dataDir = data;
    std::atexit(shutdownAtExit);
    return true;
}

bool EmbeddedServer::startForRemoteSessions(QString *error)
{
    ServerState &s = state();
    if (s.running)
        return true;
    if (s.ended) {
        if (error)
            *error = QStringLiteral("Gömülü veri tabanı sunucusu kapatıldı; program yeniden başlatılmalı.");
        return false;
    }
    // Made before the shutdown handler is registered, so the folder is removed after the server ends.
    s.scratch = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zelvio-istemci-XXXXXX")));
    if (!s.scratch->isValid()) {
        if (error)
            *error = QStringLiteral("Geçici klasör oluşturulamadı: ") + s.scratch->errorString();
        return false;
    }
    const QString scratch = s.scratch->path();
    QStringList args = commonArgs();
    args << QStringLiteral("--basedir=") + scratch << QStringLiteral("--datadir=") + scratch
         << QStringLiteral("--skip-innodb") << QStringLiteral("--default-storage-engine=MyISAM")
         << QStringLiteral("--aria-log-dir-path=") + scratch;
    if (!initialise(args, error))
        return false;
    s.running = true;
    s.dataFolder = false;
    s.baseDir = scratch;
    s.dataDir = scratch;
    std::atexit(shutdownAtExit);
    return true;
}

void EmbeddedServer::shutdown()
{
    shutdownAtExit();
    releaseFolderHandle();
}

bool EmbeddedServer::isRunning() { return state().running; }

bool EmbeddedServer::servesDataFolder() { return state().running && state().dataFolder; }

QString EmbeddedServer::dataDir() { return state().dataDir; }

QStringList EmbeddedServer::startupLog() { return state().startupLog; }

} // namespace zelvio::datastore
