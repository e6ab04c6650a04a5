/*
 * Measures memory by starting the current executable again as a child and reading the figures the
 * kernel keeps for it under /proc/self. Parent and child share two strings: the environment
 * variable that carries the name of the work, and the "peak_growth_kB" line on standard output. In
 * the child the window must be opened before it is ended, because opening it stores the base that
 * the end subtracts from the peak.
 */
#include "child_peak.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

namespace zelvio::bench {

namespace {

const char *const kVariable = "ZELVIO_BENCH_CHILD";
// Resident size in kB at the opening of the window; 0 until then.
qint64 g_base = 0;

// A "Vm…:  1234 kB" line of /proc/self/status, in kB.
qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    // Multiline, so that ^ and $ match at each line of the file: "VmHWM:   2048 kB" gives 2048. An
    // absent field gives -1.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^%1:\\s+(\\d+) kB$").arg(QLatin1String(field)), QRegularExpression::MultilineOption)
            .match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

} // namespace

QString childWork() { return qEnvironmentVariable(kVariable); }

void startPeakWindow()
{
    // Freed pages still held by the heap would raise the base, and reusing them later would not
    // show as growth.
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) {
        std::fprintf(stderr, "the peak resident size cannot be reset here (/proc/self/clear_refs)\n");
        std::exit(2);
    }
    // QFile buffers the write, so closing hands it to the kernel; the base is read after that.
    reset.close();
    g_base = statusKb("VmRSS");
}

void endPeakWindow()
{
    const qint64 peak = statusKb("VmHWM");
    std::printf("peak_growth_kB %lld\n", (long long)(peak - g_base));
    std::fflush(stdout);
    // The usual exit: the child's temporary folder and server go as the parent's do.
    std::exit(0);
}

double childPeakGrowthMB(const QString &what, QString *error)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kVariable), what);
    child.setProcessEnvironment(env);
    // Only standard error is forwarded; standard output stays captured for the figure.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        *error = QStringLiteral("the child for %1 failed (exit %2)").arg(what).arg(child.exitCode());
        return -1;
    }
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("peak_growth_kB (-?\\d+)")).match(QString::fromLatin1(child.readAllStandardOutput()));
    if (!m.hasMatch()) {
        *error = QStringLiteral("the child for %1 printed no figure").arg(what);
        return -1;
    }
    return double(m.captured(1).toLongLong()) / 1024.0;
}

} // namespace zelvio::bench
