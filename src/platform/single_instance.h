#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace zelvio::platform {

// Only one counter program may run on a program folder: two would fight over the serial ports and
// the embedded database folder. Another installation (another program folder) of the same user runs
// alongside. The guard holds a lock file for as long as it lives.
//
// A lock left behind by a crashed process is recognised and taken over, so a crash never locks the
// shop out: the owner's lock on the file ends with its process, and a lock file that nobody holds
// (whatever it contains: the owner's details, nothing, zeros after a power cut, garbage) is stale.
// A lock held by a live process is never treated as stale, however old it is.
class SingleInstanceGuard {
public:
    // `programDir`: the folder whose counter this is; empty means this executable's folder.
    // `lockFolder`: where the lock lives; empty means the per-user runtime folder (the temporary
    // folder when the system has none).
    explicit SingleInstanceGuard(const QString &programDir = QString(), const QString &lockFolder = QString());
    ~SingleInstanceGuard();

    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // Takes the lock without waiting; false when another instance holds it.
    bool tryAcquire();
    void release();
    bool isHeld() const;

    QString lockFilePath() const { return m_path; }
    static QString defaultFolder();
    // The lock file's name for a program folder: "Zelvio-" and a digest of the folder's path.
    static QString lockFileName(const QString &programDir);

private:
    void removeIfStale() const;

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace zelvio::platform
