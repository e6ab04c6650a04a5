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
    // QLockFile would otherwise call any lock older than 30 s stale and break it, letting a second
    // counter start beside one that has simply been running for a while. Dead owners are still
    // detected by their process id.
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
