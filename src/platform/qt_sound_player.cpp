/*
 * Plays sound files and one built-in sound through a single QSoundEffect, so a new sound cuts off
 * the one before it. playFile() and playBuiltIn() each turn their argument into a URL for play();
 * beep() bypasses the effect and leaves currentSource() unchanged.
 */
#include "platform/qt_sound_player.h"

#include "util/errors.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>

namespace zelvio::platform {

QtSoundPlayer::QtSoundPlayer()
    : m_effect(std::make_unique<QSoundEffect>())
{
}

// Defined here because the header only forward-declares QSoundEffect, and unique_ptr needs the
// full type to delete it.
QtSoundPlayer::~QtSoundPlayer() = default;

QUrl QtSoundPlayer::builtInSource(const QString &name)
{
    if (name.compare(QLatin1String("TADA"), Qt::CaseInsensitive) == 0)
        return QUrl(QStringLiteral("qrc:/zelvio/sounds/tada.wav"));
    return {};
}

QUrl QtSoundPlayer::currentSource() const
{
    return m_effect->source();
}

// A missing file or a folder is passed over silently, whereas playBuiltIn() throws for an unknown
// name.
void QtSoundPlayer::playFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return;
    play(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void QtSoundPlayer::playBuiltIn(const QString &name)
{
    const QUrl source = builtInSource(name);
    if (source.isEmpty())
        throw util::FileError(QStringLiteral("Ses kaynağı bulunamadı: %1").arg(name));
    play(source);
}

void QtSoundPlayer::beep()
{
    QApplication::beep();
}

void QtSoundPlayer::play(const QUrl &source)
{
    m_effect->stop();
    if (m_effect->source() != source)
        m_effect->setSource(source); // loads asynchronously; play() waits for the load
    m_effect->play();
}

} // namespace zelvio::platform
