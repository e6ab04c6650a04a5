#pragma once

#include <QString>

namespace zelvio::counter {

// The counter's sounds. The window plugs in the platform's player; the default is silent so that
// logic and tests run without audio.
class CounterSounds {
public:
    virtual ~CounterSounds() = default;
    // A sound built into the program (stops whatever is playing first).
    virtual void playEmbedded(const QString &resourceName) { (void)resourceName; }
    // A sound file from the program folder, played without waiting.
    virtual void playFile(const QString &fileName) { (void)fileName; }
    // The system's default beep.
    virtual void beep() {}
};

} // namespace zelvio::counter
