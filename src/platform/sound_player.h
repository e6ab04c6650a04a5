#pragma once

#include <QString>

namespace zelvio::platform {

// Sounds of the counter: the error sounds beside the executable, the built-in chime after a sale,
// and the system beep of the not-found notice. All play asynchronously; a new sound stops the one
// still playing.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // A missing or unreadable file plays nothing: a sound is never worth stopping a sale for.
    virtual void playFile(const QString &path) = 0;
    // A sound built into the program, by name ("TADA"). Throws util::FileError for an unknown name,
    // which is a programming error that should reach the error log.
    virtual void playBuiltIn(const QString &name) = 0;
    virtual void beep() = 0;
};

} // namespace zelvio::platform
