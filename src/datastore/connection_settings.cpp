/*
 * Derives the default paths from a program folder and tests database names against a fixed
 * character set and length.
 */
#include "datastore/connection_settings.h"

#include <QDir>
#include <QRegularExpression>

namespace zelvio::datastore {

ConnectionSettings ConnectionSettings::forProgramFolder(const QString &programDir)
{
    ConnectionSettings s;
    // Made absolute first, so dataDir, built from it, is absolute too.
    s.baseDir = QDir(programDir).absolutePath();
    s.dataDir = QDir(s.baseDir).filePath(QStringLiteral("data"));
    return s;
}

bool isValidDatabaseName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return re.match(name).hasMatch();
}

} // namespace zelvio::datastore
