/*
 * Lets a test run a till in a process of its own that can be killed without harm to the test. The
 * parent starts its own executable again, passes a mode and arguments in environment variables and
 * selects the disabled test at the end, which calls the function for that mode. The child answers
 * with lines on standard output; the parent either waits for one line while the child runs or
 * collects them all after it ends. The database folder is what lasts from one child to the next,
 * so a later child can report what a killed one left behind.
 */
#include "sale_child.h"

#include "datastore/connection.h"
#include "datastore/connection_file.h"
#include "sale/sale_recorder.h"
#include "sale/sale_texts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <gtest/gtest.h>

namespace zelvio::test {

namespace {

const char *const kMode = "ZELVIO_SALE_CHILD_MODE";
const char *const kArgs = "ZELVIO_SALE_CHILD_ARGS";
// A control character that does not turn up in ordinary paths, so arguments with spaces or commas
// survive the join and the split.
const QChar kSeparator(0x1f);

// The flush is needed because output to a pipe is buffered: without it the parent would wait for a
// line still held in the child, and a kill would lose it.
void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Keeps the process alive with its connection open. No destructor of the callers runs, so the kill
// meets the till without any orderly close.
[[noreturn]] void waitToBeKilled()
{
    for (;;)
        QThread::sleep(1);
}

sale::SaleHeader saleHeader()
{
    return {QString::fromUtf16(sale::kSaleKind), QString::fromUtf16(sale::kCashPayment), {}, QStringLiteral("KASA")};
}

counter::BasketLine basketLine(const QVariant &productId, const QString &barcode)
{
    using C = counter::BasketColumn;
    counter::BasketLine l;
    l.cell(C::cURUNID) = productId;
    l.cell(C::cBARKOD) = barcode;
    l.cell(C::cADET) = QVariant::fromValue(util::Quantity::fromInt(1));
    l.cell(C::cBRFIYAT) = QVariant::fromValue(util::Money::parseDb(QStringLiteral("12.5")));
    // The quantity is one, so the amount equals the unit price.
    l.cell(C::cTUTAR) = l.cell(C::cBRFIYAT);
    l.cell(C::cKDVORAN) = 20;
    return l;
}

// Creates 50 products with a stock of 100 each and sells one of each. With "ortada" it halts after
// the first row; with any other value it halts after the whole sale is recorded.
void killedSale(const QString &dir, const QString &when)
{
    datastore::Connection c;
    ASSERT_TRUE(c.open(datastore::loadConnectionSettings(dir))) << c.lastOpenError().toStdString();
    QList<counter::BasketLine> lines;
    {
        // The products get a transaction of their own, committed before the sale starts. They
        // outlast the kill, so the stock is 5000 if the sale is undone and 4950 if it is complete.
        // The block ends this transaction before the recorder begins.
        datastore::Transaction t(c);
        for (int i = 0; i < 50; ++i) {
            // Pads the counter to six digits: 7 gives 8690000000007, a barcode of 13 digits.
            const QString code = QStringLiteral("8690000%1").arg(i, 6, 10, QLatin1Char('0'));
            const auto id = c.exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_MIKTAR, "
                                                  "URUN_SATISFIYAT) values (:B, 'Deneme', 100, 12.5)"),
                                   {{QStringLiteral("B"), code}})
                                .insertId;
            lines << basketLine(qulonglong(id), code);
        }
        t.commit();
    }
    say(QStringLiteral("hazir"));
    sale::SaleRecorder recorder(c);
    if (when == QLatin1String("ortada")) {
        // Called from within record, so halting here leaves the sale begun but not finished. Row 0
        // is the first of the 50.
        recorder.afterRow = [](int row) {
            if (row == 0) {
                say(QStringLiteral("yarida"));
                waitToBeKilled();
            }
        };
    }
    recorder.record(saleHeader(), sale::saleRows(lines, util::Money::fromInt(5)));
    // Said only after record has returned, so the parent knows that the kill comes after the
    // commit.
    say(QStringLiteral("kaydedildi"));
    waitToBeKilled();
}

// Opens the database as the next start would, then prints the count of sale rows and the total
// stock. coalesce gives 0 when there are no products, where sum alone would give null.
void state(const QString &dir)
{
    datastore::Connection c;
    ASSERT_TRUE(c.open(datastore::loadConnectionSettings(dir))) << c.lastOpenError().toStdString();
    say(QStringLiteral("satir %1 stok %2")
            .arg(c.scalar(QStringLiteral("select count(*) from islem")).toString(),
                 util::Quantity::fromVariant(c.scalar(QStringLiteral("select coalesce(sum(URUN_MIKTAR), 0) from urunler")))
                     .toDbText()));
}

void till(int port, int sales)
{
    datastore::ConnectionSettings s;
    s.mode = datastore::ConnectionSettings::Mode::Server;
    s.port = port;
    s.user = QStringLiteral("root");
    datastore::Connection c;
    ASSERT_TRUE(c.open(s)) << c.lastOpenError().toStdString();
    const QVariant product = c.scalar(QStringLiteral("select URUN_ID from urunler where URUN_BARKOD = :B"),
                                      {{QStringLiteral("B"), QStringLiteral("8690000000011")}});
    ASSERT_FALSE(product.isNull());
    sale::SaleRecorder recorder(c);
    // Built once and recorded again for each sale. The product must already be on the server,
    // which the assertion above checks.
    const auto rows = sale::saleRows({basketLine(product, QStringLiteral("8690000000011"))}, {});
    for (int i = 0; i < sales; ++i)
        recorder.record(saleHeader(), rows);
    say(QStringLiteral("bitti %1").arg(sales));
}

// Trims each line, so the lists can be compared exactly. A line of the child must not begin with
// "[" or "Note:", or it would be dropped here.
QStringList ownLines(const QByteArray &out)
{
    QStringList result;
    for (const QString &l : QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // gtest's own lines are not the child's.
        if (!l.startsWith(QLatin1Char('[')) && !l.startsWith(QLatin1String("Note:")) && !l.trimmed().isEmpty())
            result << l.trimmed();
    }
    return result;
}

} // namespace

// Returns at once without waiting for the child to start; the caller owns the process. The child
// gets the parent's whole environment plus the two variables.
std::unique_ptr<QProcess> startSaleChild(const QString &mode, const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kMode), mode);
    env.insert(QString::fromLatin1(kArgs), args.join(kSeparator));
    p->setProcessEnvironment(env);
    p->setProgram(QCoreApplication::applicationFilePath());
    // Both options are needed: the filter picks the one test, and the other switch lets it run
    // although its name marks it as disabled.
    p->setArguments({QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DISABLED_SaleChild.*")});
    p->start();
    return p;
}

bool waitForLine(QProcess &child, const QString &line, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    QByteArray out;
    while (t.elapsed() < timeoutMs) {
        // The whole output is split again each time, so a line that arrives in two pieces matches
        // once its rest is there. It is looked for before the state, so output already read still
        // counts after the child has ended.
        if (ownLines(out).contains(line))
            return true;
        if (child.state() == QProcess::NotRunning)
            return false;
        // Waits in steps of at most 200 ms, so the time limit and an ended child are noticed even
        // when nothing is printed.
        child.waitForReadyRead(200);
        out += child.readAllStandardOutput();
    }
    return false;
}

QStringList runSaleChild(const QString &mode, const QStringList &args, int timeoutMs)
{
    auto p = startSaleChild(mode, args);
    if (!p->waitForFinished(timeoutMs))
        p->kill();
    // After a kill the process still needs a moment to end; its output and exit code are read only
    // then.
    p->waitForFinished();
    QStringList lines = ownLines(p->readAllStandardOutput());
    // Adds the exit code and the end of the error output as one more line, so a comparison with
    // the expected lines fails and shows the reason.
    if (p->exitCode() != 0)
        lines << QStringLiteral("çıkış kodu %1: %2").arg(p->exitCode()).arg(QString::fromUtf8(p->readAllStandardError()).right(500));
    return lines;
}

bool setUpProgramFolder(const QString &dir, QString *why)
{
    QProcess p;
    p.start(QStringLiteral(ZELVIO_SETUP), {QStringLiteral("--dir"), dir});
    // Allows the setup three minutes. why is written only on failure and must not be null.
    if (!p.waitForFinished(180000) || p.exitCode() != 0) {
        *why = QString::fromUtf8(p.readAllStandardError()).right(800);
        return false;
    }
    return true;
}

// Run only as a child of the tests of this suite (see sale_child.h).
TEST(DISABLED_SaleChild, Run)
{
    const QString mode = qEnvironmentVariable(kMode);
    const QStringList args = qEnvironmentVariable(kArgs).split(kSeparator);
    ASSERT_FALSE(args.isEmpty());
    // A failed assertion in the called function only returns to this test, but it marks the test
    // as failed, and the parent sees that in the exit code.
    if (mode == QLatin1String("kes"))
        killedSale(args.value(0), args.value(1));
    else if (mode == QLatin1String("durum"))
        state(args.value(0));
    else if (mode == QLatin1String("kasa"))
        till(args.value(0).toInt(), args.value(1).toInt());
    else
        FAIL() << "unknown mode " << mode.toStdString();
}

} // namespace zelvio::test
