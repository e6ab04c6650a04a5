#include "platform/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zelvio::platform {

namespace {
const char *const kLockName = "Zelvio.lock";
}

SingleInstanceGuard::SingleInstanceGuard(const QString &folder)
    : path_(QDir(folder.isEmpty() ? defaultFolder() : folder).filePath(QString::fromLatin1(kLockName)))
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

bool SingleInstanceGuard::tryAcquire()
{
    if (isHeld())
        return true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    auto lock = std::make_unique<QLockFile>(path_);
    // Staleness by age means nothing for a program that runs all day; only a dead owner (detected by
    // its process id) frees the lock. The file's own native lock already protects a live owner on
    // most systems, this keeps it so everywhere.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    lock_ = std::move(lock);
    return true;
}

void SingleInstanceGuard::release()
{
    lock_.reset(); // unlocks
}

bool SingleInstanceGuard::isHeld() const
{
    return lock_ && lock_->isLocked();
}

} // namespace zelvio::platform
