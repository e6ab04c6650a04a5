/*
 * Finds the external programs that tests run and decides what a missing one means: a skipped test
 * on a developer's machine, a failed one in CI. The lookup itself has no effect on the test; the
 * require functions add the verdict and hand the result back to the caller.
 */
#include "required_tools.h"

#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

namespace zelvio::test {

namespace {

struct ToolPackage {
    const char *tool;
    const char *package;
};

// The Debian package of each program a test runs (scripts/install-deps.sh installs them all).
constexpr ToolPackage kToolPackages[] = {
    {"socat", "socat"},
    {"pdftotext", "poppler-utils"},
    {"pdftoppm", "poppler-utils"},
    {"pdfinfo", "poppler-utils"},
    {"zbarimg", "zbar-tools"},
    {"mariadbd", "mariadb-server-core"},
    {"mariadb-install-db", "mariadb-server-core"},
    {"my_print_defaults", "mariadb-client-core"},
    {"mariadb", "mariadb-client-core"},
    {"unzip", "unzip"},
    {"xvfb-run", "xvfb"},
};

// GTEST_FAIL and GTEST_SKIP return from this void function only. The test's own code runs on, so
// callers must look at the returned path or flag and stop themselves.
void recordMissing(const QString &what)
{
    if (runningInCi()) {
        GTEST_FAIL() << "missing in CI, where no test may skip: " << what.toStdString()
                     << " (scripts/install-deps.sh must install it)";
    }
    GTEST_SKIP() << "not tested here, missing: " << what.toStdString();
}

} // namespace

bool runningInCi()
{
    const QString ci = qEnvironmentVariable("CI").trimmed();
    // Unset, blank, "0" and "false" in any case mean no CI; any other value, such as "1" or
    // "true", means CI.
    return !ci.isEmpty() && ci != QLatin1String("0") && ci.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

QString findTool(const QString &tool)
{
    const QString onPath = QStandardPaths::findExecutable(tool);
    if (!onPath.isEmpty())
        return onPath;
    // The server programs live in sbin, which an ordinary user's PATH leaves out.
    return QStandardPaths::findExecutable(tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                                                 QStringLiteral("/sbin")});
}

QString packageOf(const QString &tool)
{
    for (const ToolPackage &t : kToolPackages) {
        if (tool == QLatin1String(t.tool))
            return QString::fromLatin1(t.package);
    }
    // An unlisted tool gives an empty name, which requireTool words as an unknown package.
    return {};
}

QString requireTool(const QString &tool)
{
    const QString path = findTool(tool);
    if (path.isEmpty()) {
        const QString package = packageOf(tool);
        recordMissing(QStringLiteral("the program %1 (%2)")
                          .arg(tool, package.isEmpty() ? QStringLiteral("no Debian package known for it")
                                                       : QStringLiteral("Debian package ") + package));
    }
    // Empty when the tool is missing, after the skip or failure has been recorded.
    return path;
}

bool requireAvailable(bool met, const QString &what)
{
    if (!met)
        recordMissing(what);
    return met;
}

} // namespace zelvio::test
