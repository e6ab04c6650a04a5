#pragma once

#include <QString>

namespace zelvio::datastore {

// Where the database lives. The embedded server in the program folder is the default; a shop with
// several tills points every till at one MariaDB server instead.
struct ConnectionSettings {
    enum class Mode { Embedded, Server };

    Mode mode = Mode::Embedded;
    QString database = QStringLiteral("Kavrena");
    QString baseDir;  // the program folder
    QString dataDir;  // the program folder + "data"
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString user;
    // Server mode reads the password from a MariaDB option file (readable by the shop's account
    // only), never from the program's own settings, so no secret sits in a plain settings file.
    QString optionFile;
    QString optionGroup = QStringLiteral("zelvio");

    // Defaults for a program folder.
    static ConnectionSettings forProgramFolder(const QString &programDir);
};

// A database name is put into statements as an identifier, so it may hold only letters, digits and "_".
bool isValidDatabaseName(const QString &name);

} // namespace zelvio::datastore
