/*
 * Loads the settings for reaching the database from an ini file and can write the database name
 * back, starting from the program folder's defaults and letting each usable key replace one.
 */
#include "datastore/connection_file.h"
#include "util/inifile.h"

#include <QDir>

namespace zelvio::datastore {

namespace {

const QString section = QStringLiteral("Baglanti");
const QString unset = QStringLiteral("-1");

// "-1" and blank text both count as no value, so neither can be set through the file.
QString read(const QString &file, const QString &key, const QString &fallback)
{
    const QString v = util::load_inifile(file, section, key).trimmed();
    return v == unset || v.isEmpty() ? fallback : v;
}

} // namespace

QString connectionFilePath(const QString &programDir) { return QDir(programDir).filePath(QStringLiteral("Baglanti.ini")); }

void saveDatabaseName(const QString &programDir, const QString &database)
{
    util::save_inifile(connectionFilePath(programDir), section, QStringLiteral("Veritabani"), database);
}

ConnectionSettings loadConnectionSettings(const QString &programDir)
{
    ConnectionSettings s = ConnectionSettings::forProgramFolder(programDir);
    const QString file = connectionFilePath(programDir);
    s.database = read(file, QStringLiteral("Veritabani"), s.database);
    // Only exactly "1" selects the server; any other text, such as "2", means embedded.
    s.mode = read(file, QStringLiteral("Mod"), QStringLiteral("0")) == QLatin1String("1") ? ConnectionSettings::Mode::Server
                                                                                          : ConnectionSettings::Mode::Embedded;
    s.host = read(file, QStringLiteral("Sunucu"), s.host);
    bool ok = false;
    const int port = read(file, QStringLiteral("Port"), QString::number(s.port)).toInt(&ok);
    // "abc" fails to parse and "70000" is out of range; both leave the default port standing.
    if (ok && port > 0 && port < 65536)
        s.port = port;
    s.user = read(file, QStringLiteral("Kullanici"), s.user);
    const QString opt = read(file, QStringLiteral("SecenekDosyasi"), QString());
    // A relative path counts from the program folder, not the working directory.
    if (!opt.isEmpty())
        s.optionFile = QDir::isAbsolutePath(opt) ? opt : QDir(programDir).filePath(opt);
    return s;
}

} // namespace zelvio::datastore
