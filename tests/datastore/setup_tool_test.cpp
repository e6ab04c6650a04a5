// zelvio-setup as the shop runs it: a new folder, a second database in an existing folder, a run
// killed at any moment, foreign option files, a damaged folder.
#include "safety_child.h"

#include "barcode/check_digit.h"
#include "devices/nonplu_decoder.h"
#include "users/login_check.h"

#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace zelvio::test {
namespace {

// The schema's tables (with the schema steps' version table) and stock triggers.
constexpr int kTables = 13;
constexpr int kTriggers = 3;

struct DatabaseReport {
    bool opened = false;
    int tables = 0;
    int triggers = 0;
    QString checksum;
    QString message;
};

QMap<QString, DatabaseReport> states(const QString &dir, const QStringList &databases, const QProcessEnvironment &env = {})
{
    QMap<QString, DatabaseReport> result;
    const ChildRun run = runChild(QStringLiteral("durum"), QStringList{dir} + databases, env);
    for (const QString &line : run.lines()) {
        const QStringList p = line.split(QLatin1Char(' '));
        if (p.size() >= 6 && p[0] == QLatin1String("tamam"))
            result[p[1]] = {true, p[2].toInt(), p[3].toInt(), p[5], {}};
        else if (p.size() >= 2 && p[0] == QLatin1String("hata"))
            result[p[1]] = {false, 0, 0, {}, p.mid(2).join(QLatin1Char(' '))};
    }
    return result;
}

class SetupTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_dir = QDir(m_root.path()).filePath(QStringLiteral("Zelvio"));
        ASSERT_TRUE(QDir().mkpath(m_dir));
    }
    ChildRun setup(const QStringList &extra = {}, const QProcessEnvironment &env = {})
    {
        return runSetup(QStringList{QStringLiteral("--dir"), m_dir} + extra, env);
    }
    static QProcessEnvironment stopAt(const QString &step)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVIO_KURULUM_TEST_DUR"), step);
        return env;
    }

    QTemporaryDir m_root;
    QString m_dir;
};

TEST_F(SetupTool, FirstRunPrintsOnlyItsResultAndAdminPasswordFollowsTheLoginsForm)
{
    const ChildRun run = setup({QStringLiteral("--admin-password"), QStringLiteral(" gizli ")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString()) << "the server's start-up chatter reached the terminal";
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("Veri tabanı oluşturuldu: Kavrena"));

    // The login trims and upper-cases what is typed; the stored hash must be of that form.
    const ChildRun check = runChild(
        QStringLiteral("sorgu"),
        {m_dir, QStringLiteral("Kavrena"),
         QStringLiteral("select count(*) from kullanici where USER_NAME = 'VELKO' and USER_PASSWORD = PASSWORD('%1')")
             .arg(users::LoginCheck::normalisedPassword(QStringLiteral(" gizli ")))});
    EXPECT_EQ(check.lines(), QStringList{QStringLiteral("1")}) << check.err.toStdString();
}

TEST_F(SetupTool, SampleProductsIncludeAWeighedProductAndTheLabelInTheReadme)
{
    ASSERT_EQ(setup({QStringLiteral("--sample-products")}).exitCode, 0);
    const ChildRun run = runChild(
        QStringLiteral("sorgu"),
        {m_dir, QStringLiteral("Kavrena"),
         QStringLiteral("select concat_ws('|', NPLU_NO, NPLU_PLUBOYUT, NPLU_KONTROL_HANESI, NPLU_FMTURU, NPLU_FMBOYUT, "
                        "NPLU_ONDALIKBOYUT, NPLU_BARKODTIP) from nonplu_setup"),
         QStringLiteral("select concat_ws('|', URUN_BARKOD, URUN_BIRIM, URUN_SATISFIYAT) from urunler "
                        "where BARKOD_TIP = 'NONPLU'"),
         // The quick-sale keys work out of the box: counted goods only, since a weighed product's key
         // sells the counter scale's weight and a new installation has no scale set up.
         QStringLiteral("select concat_ws('|', sum(URUN_HSTUS = 'Evet'), sum(URUN_HSTUS = 'Evet' and BARKOD_TIP = 'NONPLU')) "
                        "from urunler")});
    const QStringList lines = run.lines();
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("2|0"));
    const QStringList def = lines[0].split(QLatin1Char('|'));
    ASSERT_EQ(def.size(), 7);
    devices::NonPluDefinition d;
    d.prefix = def[0].toInt();
    d.productLength = def[1].toInt();
    d.checkDigitLength = def[2].toInt();
    d.valueKind = devices::nonPluValueKindFromText(def[3]);
    d.valueLength = def[4].toInt();
    d.decimals = def[5].toInt();

    // The label a new user is told to try: 1,250 kg of the weighed sample product.
    const QString label = QStringLiteral("2700001012504");
    EXPECT_EQ(barcode::appendGtinCheckDigit(label.left(12)), label);
    const devices::NonPluDecodeResult r = devices::NonPluDecoder({d}).decode(label);
    ASSERT_EQ(r.match, devices::NonPluMatch::Decoded);
    EXPECT_EQ(r.valueKind, devices::NonPluValueKind::Quantity);
    EXPECT_EQ(r.valueThousandths, 1250);
    EXPECT_EQ(lines[1], r.shortCode + QStringLiteral("|KG|280.0000"));
}

TEST_F(SetupTool, ForeignOptionFilesOfTheUserAndTheSystemAreIgnored)
{
    // What installing the distribution's MariaDB server, or a user's own client settings, leave
    // behind: options this program's server does not know.
    QTemporaryDir home, system;
    for (const QString &file : {QDir(home.path()).filePath(QStringLiteral(".my.cnf")),
                                QDir(system.path()).filePath(QStringLiteral("my.cnf"))}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[server]\nplugin-load-add=provider_bzip2.so\n[embedded]\nbilinmeyen-secenek=1\n");
    }
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("MYSQL_HOME"), system.path()); // read like /etc/mysql/my.cnf

    const ChildRun run = setup({}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto s = states(m_dir, {QStringLiteral("Kavrena")}, env);
    EXPECT_TRUE(s.value(QStringLiteral("Kavrena")).opened) << s.value(QStringLiteral("Kavrena")).message.toStdString();
}

TEST_F(SetupTool, AServerThatCannotStartSaysWhy)
{
    ASSERT_EQ(setup().exitCode, 0);
    // A damaged system tablespace: its first page gone.
    QFile ibdata(QDir(m_dir).filePath(QStringLiteral("data/ibdata1")));
    ASSERT_TRUE(ibdata.open(QIODevice::ReadWrite));
    ASSERT_EQ(ibdata.write(QByteArray(16384, '\0')), 16384);
    ibdata.close();

    const DatabaseReport r = states(m_dir, {QStringLiteral("Kavrena")}).value(QStringLiteral("Kavrena"));
    EXPECT_FALSE(r.opened);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Gömülü veri tabanı sunucusu başlatılamadı."))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("ibdata1"))) << "the server's own reason is missing: " << r.message.toStdString();
}

TEST_F(SetupTool, AMissingDataFolderIsReportedAndNotMadeEmpty)
{
    const DatabaseReport r = states(m_dir, {QStringLiteral("Kavrena")}).value(QStringLiteral("Kavrena"));
    EXPECT_FALSE(r.opened);
    EXPECT_TRUE(r.message.contains(QStringLiteral("Veri klasörü bulunamadı"))) << r.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(m_dir).filePath(QStringLiteral("data"))));
}

// Killed at each step of making a new folder: nothing is left that looks installed, and the next
// run installs.
TEST_F(SetupTool, KilledWhileMakingANewFolderTheNextRunInstalls)
{
    for (const QString &step : {QStringLiteral("sunucu-basladi"), QStringLiteral("sema-kuruldu"), QStringLiteral("yer-acildi"),
                               QStringLiteral("isaretlendi"), QStringLiteral("sunucu-kapandi")}) {
        SCOPED_TRACE(step.toStdString());
        const ChildRun killed = setup({}, stopAt(step));
        ASSERT_TRUE(killed.crashed) << killed.out.toStdString() << killed.err.toStdString();

        const DatabaseReport after = states(m_dir, {QStringLiteral("Kavrena")}).value(QStringLiteral("Kavrena"));
        EXPECT_FALSE(after.opened);
        EXPECT_TRUE(after.message.contains(QStringLiteral("Veri klasörü bulunamadı"))) << after.message.toStdString();

        const ChildRun again = setup();
        ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
        const DatabaseReport done = states(m_dir, {QStringLiteral("Kavrena")}).value(QStringLiteral("Kavrena"));
        EXPECT_TRUE(done.opened) << done.message.toStdString();
        EXPECT_EQ(done.tables, kTables);
        EXPECT_EQ(done.triggers, kTriggers);
        ASSERT_TRUE(QDir(QDir(m_dir).filePath(QStringLiteral("data"))).removeRecursively());
    }
}

// Adding a second database to a folder in use, killed at every step and at random moments: the
// shop's database is never harmed, the new one is either complete or clearly reported, and the next
// run finishes it.
TEST_F(SetupTool, KilledWhileAddingADatabaseTheShopsDatabaseIsUntouched)
{
    ASSERT_EQ(setup({QStringLiteral("--sample-products")}).exitCode, 0);
    const DatabaseReport shop = states(m_dir, {QStringLiteral("Kavrena")}).value(QStringLiteral("Kavrena"));
    ASSERT_TRUE(shop.opened);
    const QStringList second{QStringLiteral("--database"), QStringLiteral("Ikinci")};

    auto checkAfterKill = [&](const QString &what) {
        SCOPED_TRACE(what.toStdString());
        const auto s = states(m_dir, {QStringLiteral("Kavrena"), QStringLiteral("Ikinci")});
        const DatabaseReport kept = s.value(QStringLiteral("Kavrena"));
        EXPECT_TRUE(kept.opened) << kept.message.toStdString();
        EXPECT_EQ(kept.checksum, shop.checksum);
        const DatabaseReport added = s.value(QStringLiteral("Ikinci"));
        if (added.opened) {
            EXPECT_EQ(added.tables, kTables);
            EXPECT_EQ(added.triggers, kTriggers);
        } else {
            EXPECT_TRUE(added.message.contains(QStringLiteral("'Ikinci'"))) << added.message.toStdString();
        }

        const ChildRun again = setup(second);
        EXPECT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
        const DatabaseReport done = states(m_dir, {QStringLiteral("Ikinci")}).value(QStringLiteral("Ikinci"));
        EXPECT_TRUE(done.opened) << done.message.toStdString();
        EXPECT_EQ(done.tables, kTables);
        EXPECT_EQ(done.triggers, kTriggers);
        ASSERT_EQ(runChild(QStringLiteral("sorgu"), {m_dir, QStringLiteral("Kavrena"), QStringLiteral("DROP DATABASE Ikinci")})
                      .exitCode,
                  0);
    };

    for (const QString &step : {QStringLiteral("gecici-veritabani"), QStringLiteral("sema-kuruldu"),
                               QStringLiteral("tetikler-saklandi"), QStringLiteral("yer-acildi"),
                               QStringLiteral("tablolar-tasindi"), QStringLiteral("tetikler-kuruldu"),
                               QStringLiteral("isaretlendi")}) {
        const ChildRun killed = setup(second, stopAt(step));
        ASSERT_TRUE(killed.crashed) << step.toStdString() << killed.err.toStdString();
        checkAfterKill(step);
    }
    // Between the named steps too, wherever the kill lands (inside a statement of the schema, in the
    // middle of moving the tables…).
    for (int ms : {400, 900, 1500, 2200}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZELVIO_SETUP), QStringList{QStringLiteral("--dir"), m_dir} + second);
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(ms);
        p.kill();
        p.waitForFinished();
        checkAfterKill(QStringLiteral("%1 ms").arg(ms));
    }
}

TEST_F(SetupTool, ADatabaseWithoutTheCompletionMarkIsDamagedNotInstalled)
{
    ASSERT_EQ(setup().exitCode, 0);
    // A database made by hand (or half made by something else) under the name the shop uses.
    ASSERT_EQ(runChild(QStringLiteral("sorgu"),
                       {m_dir, QStringLiteral("Kavrena"), QStringLiteral("CREATE DATABASE Yarim"),
                        QStringLiteral("CREATE TABLE Yarim.urunler (URUN_ID INT)")})
                  .exitCode,
              0);
    const ChildRun run = setup({QStringLiteral("--database"), QStringLiteral("Yarim")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("'Yarim' veri tabanı hasarlı"))) << run.err.toStdString();

    const DatabaseReport r = states(m_dir, {QStringLiteral("Yarim")}).value(QStringLiteral("Yarim"));
    EXPECT_FALSE(r.opened);
    EXPECT_TRUE(r.message.contains(QStringLiteral("hasarlı"))) << r.message.toStdString();
    // And it was left as it was.
    const ChildRun still = runChild(QStringLiteral("sorgu"), {m_dir, QStringLiteral("Kavrena"),
                                                             QStringLiteral("select count(*) from Yarim.urunler")});
    EXPECT_EQ(still.lines(), QStringList{QStringLiteral("0")});
}

} // namespace
} // namespace zelvio::test
