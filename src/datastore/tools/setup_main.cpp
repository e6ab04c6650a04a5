// zelvio-setup: lays down the program folder's database on a new installation.
//   zelvio-setup --dir PROGRAM_FOLDER [--admin-password TEXT] [--database NAME] [--sample-products]
// An existing database is never touched, so running it again is harmless. A new data folder is built
// beside the real one and renamed into place only when complete, so an interrupted run leaves nothing
// that the program or the next run could mistake for an installation.
#include "datastore/connection.h"
#include "datastore/connection_file.h"
#include "datastore/embedded_server.h"
#include "datastore/installer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>

using namespace zelvio::datastore;

namespace {

// Tests stop the installer at a named step, as a power cut or kill -9 would.
void stopHereForTests(const QString &step)
{
    static const QString stopAt = qEnvironmentVariable("ZELVIO_KURULUM_TEST_DUR");
    if (stopAt.isEmpty() || stopAt != step)
        return;
#ifdef Q_OS_UNIX
    std::raise(SIGKILL);
#endif
    std::_Exit(137);
}

// A few products to try the counter with before the shop's own catalogue is entered, and a weighed
// product with the scale-barcode definition that reads it: the label 2700001012504 is 1,250 kg of it.
QString addSampleProducts(Connection &server)
{
    const struct {
        const char *barcode, *kind, *name, *unit;
        const char *price, *stock;
        int vat;
        const char *quickKey; // a key in the counter's quick-sale box
    } samples[] = {
        {"8690000000012", "EAN-13", "Çay 1 kg", "ADET", "189.90", "40", 20, "Hayır"},
        {"8690000000029", "EAN-13", "Toz Şeker 5 kg", "ADET", "229.50", "25", 1, "Hayır"},
        {"8690000000036", "EAN-13", "Ayçiçek Yağı 1 L", "ADET", "84.75", "60", 1, "Hayır"},
        {"8690000000043", "EAN-13", "Süzme Peynir", "KG", "320.00", "12.5", 1, "Hayır"},
        {"8690000000050", "EAN-13", "Simit", "ADET", "15.00", "100", 1, "Evet"},
        {"8690000000067", "EAN-13", "İçme Suyu 0,5 L", "ADET", "7.50", "240", 1, "Evet"},
        {"8690000000074", "EAN-13", "Deterjan 4 kg", "ADET", "349.00", "8", 20, "Hayır"},
        // Weighed: stored under its short code (prefix 27 and five digits of product code). No quick-sale
        // key: a key sells a weighed product by the counter scale's weight (or the amount the cashier
        // types, when the settings say so), and a new installation has neither set up; the label sells it.
        {"2700001", "NONPLU", "Beyaz Peynir (Tartılı)", "KG", "280.00", "20", 1, "Hayır"},
    };
    try {
        for (const auto &p : samples) {
            // Prices as decimal texts: the server stores them exactly. The purchase price is 70 %.
            server.exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, URUN_MIKTAR, "
                                       "URUN_ALISFIYAT, URUN_SATISFIYAT, URUN_KDV, URUN_HSTUS, SYS_EKLEYEN, SYS_ETARIH) "
                                       "values (:B, :TIP, :T, :U, :M, ROUND(:F * 0.7, 2), :F, :K, :H, 'VELKO', SYSDATE())"),
                        {{QStringLiteral("B"), QString::fromUtf8(p.barcode)},
                         {QStringLiteral("TIP"), QString::fromUtf8(p.kind)},
                         {QStringLiteral("T"), QString::fromUtf8(p.name)},
                         {QStringLiteral("U"), QString::fromUtf8(p.unit)},
                         {QStringLiteral("M"), QString::fromLatin1(p.stock)},
                         {QStringLiteral("F"), QString::fromLatin1(p.price)},
                         {QStringLiteral("K"), p.vat},
                         {QStringLiteral("H"), QString::fromUtf8(p.quickKey)}});
        }
        // Prefix 27: five digits of product code, no scale check digit, the weight in grams in five
        // digits.
        server.exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, "
                                   "NPLU_FMTURU, NPLU_KONTROL_HANESI, NPLU_ONDALIKBOYUT) "
                                   "values (:NO, :TIP, :P, :F, :TUR, :K, :D)"),
                    {{QStringLiteral("NO"), QStringLiteral("27")},
                     {QStringLiteral("TIP"), QStringLiteral("EAN-13")},
                     {QStringLiteral("P"), 5},
                     {QStringLiteral("F"), 5},
                     {QStringLiteral("TUR"), QStringLiteral("Miktar")},
                     {QStringLiteral("K"), 0},
                     {QStringLiteral("D"), 3}});
    } catch (const std::exception &e) {
        return QStringLiteral("Örnek ürünler eklenemedi: ") + QString::fromUtf8(e.what());
    }
    return QString();
}

int exitCode(InstallOutcome outcome)
{
    switch (outcome) {
    case InstallOutcome::Created:
    case InstallOutcome::Completed:
    case InstallOutcome::AlreadyThere:
        return 0;
    case InstallOutcome::Damaged:
        return 2;
    case InstallOutcome::Failed:
        break;
    }
    return 1;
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

    // A new data folder is made under a working name: a half-made folder is then simply made again.
    const bool embedded = settings.mode == ConnectionSettings::Mode::Embedded;
    const QString dataDir = QDir(settings.dataDir).absolutePath();
    const bool newFolder = embedded && !QFileInfo::exists(dataDir);
    const QString workDir = dataDir + QStringLiteral(".kurulum");
    if (newFolder) {
        QDir(workDir).removeRecursively();
        if (!QDir().mkpath(workDir)) {
            err << "Veri klasörü oluşturulamadı: " << QDir::toNativeSeparators(workDir) << Qt::endl;
            return 1;
        }
        settings.dataDir = workDir;
    }
    if (embedded) {
        QString why;
        if (!EmbeddedServer::start(settings.baseDir, settings.dataDir, {}, &why)) {
            err << why << Qt::endl;
            return 1;
        }
        stopHereForTests(QStringLiteral("sunucu-basladi"));
    }

    InstallOutcome outcome = InstallOutcome::Failed;
    {
        Connection server;
        if (!server.open(settings)) {
            err << "Veri tabanı sunucusuna bağlanılamadı: " << server.lastOpenError() << Qt::endl;
            return 1;
        }
        QString message;
        BeforePlacing samples;
        if (parser.isSet(sampleOpt))
            samples = [](Connection &c) { return addSampleProducts(c); };
        outcome = installDatabase(server, database, parser.value(pwOpt), &message, stopHereForTests, samples);
        (outcome == InstallOutcome::Failed || outcome == InstallOutcome::Damaged ? err : out) << message << Qt::endl;
    }
    if (embedded) {
        // A clean stop leaves the folder complete on disk, ready to be renamed.
        EmbeddedServer::shutdown();
        stopHereForTests(QStringLiteral("sunucu-kapandi"));
    }
    if (newFolder) {
        if (outcome != InstallOutcome::Created) {
            QDir(workDir).removeRecursively();
        } else if (!QDir().rename(workDir, dataDir)) {
            err << "Veri klasörü yerine konamadı: " << QDir::toNativeSeparators(dataDir) << Qt::endl;
            return 1;
        }
    }
    return exitCode(outcome);
}
