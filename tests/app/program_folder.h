#pragma once

#include "db_test.h"
#include "util/inifile.h"

#include <QDir>
#include <QFile>

namespace zelvio::test {

// The app tests run the shell on the test server's folder, which is then its program folder.
inline void useDatabase(const QString &programDir, const QString &database)
{
    util::save_inifile(QDir(programDir).filePath(QStringLiteral("Baglanti.ini")), QStringLiteral("Baglanti"),
                       QStringLiteral("Veritabani"), database);
}

// Forgets what an earlier test's program left in the folder (layouts, settings, log) and points the
// connection at `database`. Returns the folder.
inline QString prepareProgramFolder(const QString &database)
{
    const QString dir = testServerBaseDir();
    for (const char *f : {"Baglanti.ini", "split.ini", "sepet.ini", "Zelvio.Log", "Parametreler.dat", "Parametreler.ini",
                          "musteri_display.ini"})
        QFile::remove(QDir(dir).filePath(QString::fromLatin1(f)));
    useDatabase(dir, database);
    return dir;
}

} // namespace zelvio::test
