/*
 * Checks a sound player without listening to it: one test reads the built-in chime's bytes from
 * its resource and parses the wave header, the other follows currentSource() through a run of play
 * calls. The order of those calls matters, since the last expectation is about what the earlier
 * play left behind.
 */
#include "platform/qt_sound_player.h"

#include "util/errors.h"

#include "qt_printers.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

TEST(QtSoundPlayer, BuiltInChimeIsAPlayablePcmWave)
{
    const QUrl source = QtSoundPlayer::builtInSource(QStringLiteral("TADA"));
    ASSERT_FALSE(source.isEmpty());
    // QFile reaches a compiled-in resource by a path with a leading colon, which the URL's path
    // lacks.
    QFile file(QLatin1Char(':') + source.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray wav = file.readAll();

    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(wav.mid(8, 4), QByteArray("WAVE"));
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 20), 1); // PCM
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 34), 16);
    const quint32 rate = qFromLittleEndian<quint32>(wav.constData() + 24);
    const quint32 dataBytes = qFromLittleEndian<quint32>(wav.constData() + 40);
    EXPECT_EQ(dataBytes, quint32(wav.size() - 44));
    // Two bytes a sample in a single channel: at 44100 Hz, 88200 data bytes come to 1.0 second.
    const double seconds = double(dataBytes) / (2.0 * rate);
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 3.0); // a chime, not a tune that holds up the next sale

    qint16 peak = 0;
    for (qsizetype i = 44; i + 1 < wav.size(); i += 2)
        peak = std::max<qint16>(peak, qAbs(qFromLittleEndian<qint16>(wav.constData() + i)));
    EXPECT_GT(peak, 8000);
}

TEST(QtSoundPlayer, NamesAndFiles)
{
    QtSoundPlayer player;
    EXPECT_THROW(player.playBuiltIn(QStringLiteral("YOK")), util::FileError);

    // Lower case must find the same sound as the upper-case name.
    player.playBuiltIn(QStringLiteral("tada"));
    EXPECT_EQ(player.currentSource(), QtSoundPlayer::builtInSource(QStringLiteral("TADA")));

    // A missing error sound beside the executable neither fails nor replays the last sound's source.
    EXPECT_NO_THROW(player.playFile(QStringLiteral("/nonexistent/KavrenaHata.Wav")));
    EXPECT_EQ(player.currentSource(), QtSoundPlayer::builtInSource(QStringLiteral("TADA")));
}

} // namespace
} // namespace zelvio::platform
