// zelvio-setup: lays down the program folder's database on a new installation.
//   zelvio-setup --dir PROGRAM_FOLDER [--admin-password TEXT] [--database NAME]
// An existing database is never touched, so running it again is harmless.
#include "datastore/connection.h"
#include "datastore/connection_file.h"
#include "datastore/installer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace zelvio::datastore;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zelvio veri tabanı kurulumu"));
    parser.addHelpOption();
    QCommandLineOption dirOpt(QStringLiteral("dir"), QStringLiteral("Program klasörü"), QStringLiteral("klasör"),
                              QCoreApplication::applicationDirPath());
    QCommandLineOption pwOpt(QStringLiteral("admin-password"), QStringLiteral("Yönetici (VELKO) parolası"),
                             QStringLiteral("parola"), QString());
    QCommandLineOption dbOpt(QStringLiteral("database"), QStringLiteral("Veri tabanı adı"), QStringLiteral("ad"));
    parser.addOptions({dirOpt, pwOpt, dbOpt});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString dir = QDir(parser.value(dirOpt)).absolutePath();
    ConnectionSettings settings = loadConnectionSettings(dir);
    if (parser.isSet(dbOpt))
        settings.database = parser.value(dbOpt);
    const QString database = settings.database;
    settings.database.clear();

    Connection server;
    if (!server.open(settings)) {
        err << "Veri tabanı sunucusuna bağlanılamadı: " << server.lastOpenError() << Qt::endl;
        return 1;
    }
    QString message;
    const InstallOutcome outcome = installDatabase(server, database, parser.value(pwOpt), &message);
    (outcome == InstallOutcome::Failed ? err : out) << message << Qt::endl;
    server.close();
    return outcome == InstallOutcome::Failed ? 1 : 0;
}
