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

namespace {

// A few products to try the counter with before the shop's own catalogue is entered.
QString addSampleProducts(Connection &server, const QString &database)
{
    const struct {
        const char *barcode, *name, *unit;
        double price, stock;
        int vat;
    } samples[] = {
        {"8690000000012", "Çay 1 kg", "ADET", 189.90, 40, 20},
        {"8690000000029", "Toz Şeker 5 kg", "ADET", 229.50, 25, 1},
        {"8690000000036", "Ayçiçek Yağı 1 L", "ADET", 84.75, 60, 1},
        {"8690000000043", "Süzme Peynir", "KG", 320.00, 12.5, 1},
        {"8690000000050", "Simit", "ADET", 15.00, 100, 1},
        {"8690000000067", "İçme Suyu 0,5 L", "ADET", 7.50, 240, 1},
        {"8690000000074", "Deterjan 4 kg", "ADET", 349.00, 8, 20},
    };
    try {
        server.exec(QStringLiteral("USE `") + database + QLatin1Char('`'));
        for (const auto &p : samples) {
            server.exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, URUN_MIKTAR, "
                                       "URUN_ALISFIYAT, URUN_SATISFIYAT, URUN_KDV, SYS_EKLEYEN, SYS_ETARIH) "
                                       "values (:B, 'EAN-13', :T, :U, :M, :A, :F, :K, 'VELKO', SYSDATE())"),
                        {{QStringLiteral("B"), QString::fromUtf8(p.barcode)},
                         {QStringLiteral("T"), QString::fromUtf8(p.name)},
                         {QStringLiteral("U"), QString::fromUtf8(p.unit)},
                         {QStringLiteral("M"), p.stock},
                         {QStringLiteral("A"), p.price * 0.7},
                         {QStringLiteral("F"), p.price},
                         {QStringLiteral("K"), p.vat}});
        }
    } catch (const std::exception &e) {
        return QStringLiteral("Örnek ürünler eklenemedi: ") + QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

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
    QCommandLineOption sampleOpt(QStringLiteral("sample-products"),
                                 QStringLiteral("Yeni veri tabanına deneme için birkaç örnek ürün ekler"));
    parser.addOptions({dirOpt, pwOpt, dbOpt, sampleOpt});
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
    if (outcome == InstallOutcome::Created && parser.isSet(sampleOpt)) {
        const QString sampleError = addSampleProducts(server, database);
        if (!sampleError.isEmpty())
            err << sampleError << Qt::endl;
    }
    server.close();
    return outcome == InstallOutcome::Failed ? 1 : 0;
}
