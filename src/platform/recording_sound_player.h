#pragma once

#include "platform/sound_player.h"

#include <QStringList>

namespace zelvio::platform {

// For tests of the windows and logic that make sounds: remembers what would have played, in order,
// as "file:<path>", "builtin:<name>" and "beep".
class RecordingSoundPlayer : public SoundPlayer {
public:
    void playFile(const QString &path) override { played << QStringLiteral("file:") + path; }
    void playBuiltIn(const QString &name) override { played << QStringLiteral("builtin:") + name; }
    void beep() override { played << QStringLiteral("beep"); }

    QStringList played;
};

} // namespace zelvio::platform
