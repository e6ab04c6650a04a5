/*
 * Starts the child processes and also holds the code they execute. configure puts the mode and its
 * arguments into two environment variables, and the disabled test at the end reads them back and
 * calls the matching worker. The workers answer in lines on standard output, which wait collects
 * and ChildRun::lines filters. runChild waits for the end, while startChild hands the running
 * process to its caller. runSetup shares the waiting but runs a different program, and two helpers
 * hash and copy folders.
 */
#include "safety_child.h"

#include "datastore/connection.h"
#include "datastore/connection_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <gtest/gtest.h>

namespace zelvio::test {

namespace {

// Written by configure in the parent and read by the test at the end of the file in the child, so
// both sides depend on the same names.
const char *const kMode = "ZELVIO_SAFETY_CHILD_MODE";
const char *const kArgs = "ZELVIO_SAFETY_CHILD_ARGS";
// A control character joins the arguments, so spaces, commas and quotes in paths and SQL survive
// the trip. An argument must not contain this character itself, or the child would see two.
const QChar kSeparator(0x1f);

void say(const QString &line)
{
    // Output to a pipe is buffered in blocks. Without the flush a killed child would lose lines
    // for work it had already committed.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// A server message may span several lines, but a report must stay on one line for the parent to
// read it.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Everything except the database name comes from the connection settings saved in the folder.
datastore::ConnectionSettings settingsFor(const QString &dir, const QString &database)
{
    datastore::ConnectionSettings s = datastore::loadConnectionSettings(dir);
    s.database = database;
    return s;
}

void writeUntilKilled(const QString &dir)
{
    datastore::Connection c;
    ASSERT_TRUE(c.open(settingsFor(dir, QStringLiteral("Kavrena")))) << c.lastOpenError().toStdString();
    // The process id makes the barcode differ between runs on the same folder, for example 8694242
    // for process 4242.
    const auto product = c.exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_MIKTAR) "
                                               "values (:B, 'Deneme', 100000)"),
                                {{QStringLiteral("B"), QStringLiteral("869%1").arg(QCoreApplication::applicationPid())}})
                             .insertId;
    // Starts from the rows already there, so the printed number is the table's total and not this
    // run's share. With 40 rows present the first line says 45.
    qint64 rows = c.scalar(QStringLiteral("select count(*) from islem")).toLongLong();
    for (;;) {
        datastore::Transaction t(c);
        for (int i = 0; i < 5; ++i)
            c.exec(QStringLiteral("insert into islem (ISLEM_TARIH, ISLEM_TURU, ISLEM_URUNREF, ISLEM_MIKTAR, ISLEM_TUTAR) "
                                  "values (CURRENT_DATE, 'Satış', :U, 1, 12.5)"),
                   {{QStringLiteral("U"), product}});
        t.commit();
        rows += 5;
        // Printed only after the commit, so a reported row count is never ahead of the database. A
        // kill between the two steps leaves five more rows than the last line says.
        say(QStringLiteral("islendi %1").arg(rows));
    }
}

void reportState(const QString &dir, const QStringList &databases)
{
    for (const QString &db : databases) {
        datastore::Connection c;
        // A database that fails to open gets its own line and the loop goes on, so one report
        // covers the whole list.
        if (!c.open(settingsFor(dir, db))) {
            say(QStringLiteral("hata %1 %2").arg(db, oneLine(c.lastOpenError())));
            continue;
        }
        // Binds :DB for each statement, also for the islem count, which does not use it.
        const auto n = [&](const QString &sql) {
            return c.scalar(sql, {{QStringLiteral("DB"), db}}).toString();
        };
        QString checksum;
        // The server returns one row per table with the checksum in the second column. The three
        // are joined in the order named, each followed by a dash.
        for (const auto &row : c.query(QStringLiteral("CHECKSUM TABLE islem, urunler, kullanici")).rows)
            checksum += row[1].toString() + QLatin1Char('-');
        say(QStringLiteral("tamam %1 %2 %3 %4 %5")
                .arg(db,
                     n(QStringLiteral("select count(*) from information_schema.TABLES where TABLE_SCHEMA = :DB")),
                     n(QStringLiteral("select count(*) from information_schema.TRIGGERS where TRIGGER_SCHEMA = :DB")),
                     n(QStringLiteral("select count(*) from islem")), checksum));
    }
}

void runQueries(const QString &dir, const QString &db, const QStringList &sql)
{
    datastore::Connection c;
    ASSERT_TRUE(c.open(settingsFor(dir, db))) << c.lastOpenError().toStdString();
    for (const QString &s : sql)
        say(c.scalar(s).toString());
}

QProcess *configure(QProcess *p, const QString &mode, const QStringList &args, const QProcessEnvironment &env)
{
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    all.insert(QString::fromLatin1(kMode), mode);
    all.insert(QString::fromLatin1(kArgs), args.join(kSeparator));
    // Inserted last, so the caller's variables win over the system's and would also replace the
    // two set above.
    for (const QString &k : env.keys())
        all.insert(k, env.value(k));
    p->setProcessEnvironment(all);
    p->setProgram(QCoreApplication::applicationFilePath());
    // The child test is disabled so that a normal run skips it. The first flag allows it and the
    // filter keeps the child from running the other tests.
    p->setArguments({QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DISABLED_SafetyChild.*")});
    return p;
}

ChildRun wait(QProcess &p, int timeoutMs)
{
    ChildRun r;
    // A program that does not start leaves the defaults in place: not finished and exit code -1.
    if (!p.waitForStarted(30000))
        return r;
    r.finished = p.waitForFinished(timeoutMs);
    if (!r.finished) {
        // The second wait lets the killed process end before its status and output are read. Such
        // a run can also count as crashed, so finished is what tells a timeout apart.
        p.kill();
        p.waitForFinished();
    }
    r.crashed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

QStringList ChildRun::lines() const
{
    // A worker's line must not begin with "[" or "Note:", because it would be dropped as gtest
    // output.
    QStringList result;
    for (const QString &l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // gtest's own lines in the child's output are not ours.
        if (!l.startsWith(QLatin1Char('[')) && !l.startsWith(QLatin1String("Note:")) && !l.trimmed().isEmpty())
            result << l.trimmed();
    }
    return result;
}

ChildRun runChild(const QString &mode, const QStringList &args, const QProcessEnvironment &env, int timeoutMs)
{
    QProcess p;
    configure(&p, mode, args, env)->start();
    return wait(p, timeoutMs);
}

std::unique_ptr<QProcess> startChild(const QString &mode, const QStringList &args, const QProcessEnvironment &env)
{
    // The caller owns the process, and destroying a QProcess kills it if it is still running.
    auto p = std::make_unique<QProcess>();
    configure(p.get(), mode, args, env)->start();
    return p;
}

ChildRun runSetup(const QStringList &args, const QProcessEnvironment &env, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    for (const QString &k : env.keys())
        all.insert(k, env.value(k));
    p.setProcessEnvironment(all);
    p.start(QStringLiteral(ZELVIO_SETUP), args);
    return wait(p, timeoutMs);
}

QMap<QString, QByteArray> folderHashes(const QString &dir)
{
    QMap<QString, QByteArray> hashes;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A file that cannot be opened is left out of the map, so it shows up as a missing entry
        // when two folders are compared. Empty folders do not appear either.
        if (f.open(QIODevice::ReadOnly))
            hashes.insert(QDir(dir).relativeFilePath(path), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return hashes;
}

bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        // A folder is listed before its contents, so its target exists by the time its files are
        // copied. QFile::copy does not overwrite, so a file already present in the target makes
        // the whole call return false, with the earlier copies left in place.
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

// Run only as a child of the tests above (see safety_child.h).
TEST(DISABLED_SafetyChild, Run)
{
    const QString mode = qEnvironmentVariable(kMode);
    const QStringList args = qEnvironmentVariable(kArgs).split(kSeparator);
    ASSERT_FALSE(args.isEmpty());
    // The first argument is the folder in each mode. For "sorgu" with DIR, DB and two selects,
    // value(1) is DB and mid(2) the two selects; value(1) gives an empty string when DB is
    // missing.
    if (mode == QLatin1String("yaz"))
        writeUntilKilled(args[0]);
    else if (mode == QLatin1String("durum"))
        reportState(args[0], args.mid(1));
    else if (mode == QLatin1String("sorgu"))
        runQueries(args[0], args.value(1), args.mid(2));
    else
        FAIL() << "unknown child mode " << mode.toStdString();
}

} // namespace zelvio::test
