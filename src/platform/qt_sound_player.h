#pragma once

#include "platform/sound_player.h"

#include <QUrl>

#include <memory>

class QSoundEffect;

namespace zelvio::platform {

class QtSoundPlayer : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    void playFile(const QString &path) override;
    void playBuiltIn(const QString &name) override;
    void beep() override;

    // The resource holding a built-in sound; empty for an unknown name.
    static QUrl builtInSource(const QString &name);
    // What was asked for last (for diagnostics and tests; no audio device is needed for it).
    QUrl currentSource() const;

private:
    void play(const QUrl &source);

    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace zelvio::platform
