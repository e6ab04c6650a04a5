#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace zelvio::platform {

// Only one counter program may run per user: two would fight over the serial ports and the embedded
// database folder. The guard holds a lock file for as long as it lives.
//
// A lock left behind by a crashed process is recognised (its process no longer exists) and taken
// over, so a crash never locks the shop out. A lock held by a live process is never treated as
// stale, however old it is.
class SingleInstanceGuard {
public:
    // `folder`: where the lock lives; empty means the per-user runtime folder (the temporary folder
    // when the system has none).
    explicit SingleInstanceGuard(const QString &folder = QString());
    ~SingleInstanceGuard();

    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // Takes the lock without waiting; false when another instance holds it.
    bool tryAcquire();
    void release();
    bool isHeld() const;

    QString lockFilePath() const { return path_; }
    static QString defaultFolder();

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace zelvio::platform
