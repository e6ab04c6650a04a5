#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace zelvio::platform {

namespace {

// A lock file younger than this may belong to a counter that is starting right now and has not yet
// locked it; it is left alone.
constexpr qint64 kStartingMs = 2000;

QString programFolder(const QString &programDir)
{
    const QString dir = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    const QFileInfo info(dir);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &programDir, const QString &lockFolder)
    : m_path(QDir(lockFolder.isEmpty() ? defaultFolder() : lockFolder).filePath(lockFileName(programDir)))
{
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

QString SingleInstanceGuard::defaultFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

QString SingleInstanceGuard::lockFileName(const QString &programDir)
{
    const QByteArray digest =
        QCryptographicHash::hash(programFolder(programDir).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("Zelvio-") + QString::fromLatin1(digest) + QStringLiteral(".lock");
}

void SingleInstanceGuard::removeIfStale() const
{
#ifdef Q_OS_UNIX
    // The owner keeps the file locked (flock) for as long as it runs, and the system drops that lock
    // when the process ends however it ends. A file nobody has locked is therefore stale, even when
    // its content cannot be read: empty, zeroed by a power cut, or garbage. Such a file would
    // otherwise block every start, as the lock class only recognises a dead owner by a readable
    // process id.
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    const qint64 age = std::abs(QFileInfo(m_path).lastModified().msecsTo(QDateTime::currentDateTime()));
    if (age > kStartingMs && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(name.constData());
    ::close(fd); // also drops our flock
#endif
}

bool SingleInstanceGuard::tryAcquire()
{
    if (isHeld())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    removeIfStale();
    auto lock = std::make_unique<QLockFile>(m_path);
    // Staleness by age means nothing for a program that runs all day; only a dead owner frees the
    // lock.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

void SingleInstanceGuard::release()
{
    m_lock.reset(); // unlocks
}

bool SingleInstanceGuard::isHeld() const
{
    return m_lock && m_lock->isLocked();
}

} // namespace zelvio::platform
