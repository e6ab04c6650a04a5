#pragma once

// What a test needs from outside the build: programs (socat, pdftotext, zbarimg, soffice, mariadbd…)
// and services (a MariaDB server of its own, a cluster). On a developer's machine a missing one skips
// the test with the reason; in CI (environment variable CI set, as .ci/run does) it fails the test
// with the same message, so no test can pass there by not running. Whatever a test needs,
// scripts/install-deps.sh installs.
//
// Use, as the first lines of a test or of its fixture's SetUp():
//
//     REQUIRE_TOOL("socat");                        // the test returns here when socat is missing
//     const QString pdftotext = test::requireTool("pdftotext");   // or keep the path:
//     if (pdftotext.isEmpty())
//         return;
//
//     QString why;
//     REQUIRE_AVAILABLE(m_server.start(&why), QStringLiteral("a MariaDB server: ") + why);
//
// The skip or failure is recorded on the running test; returning is the caller's part (the macros
// do it). A new tool gets its Debian package in kToolPackages (required_tools.cpp) and in
// scripts/install-deps.sh.

#include <QString>

namespace zelvio::test {

// True when the environment variable CI is set to anything but "", "0" or "false": the suite runs
// in CI, where a missing requirement is a failure.
bool runningInCi();

// The absolute path of `tool` (searched on PATH, then in the sbin folders, where the server programs
// live), or empty when it is not installed.
QString findTool(const QString &tool);

// The Debian package that provides `tool`, or empty when the table does not know it.
QString packageOf(const QString &tool);

// The path of `tool`; when it is missing, records a skip (a failure in CI) naming the tool and its
// package on the running test and returns empty.
QString requireTool(const QString &tool);

// `met` as it is; when false, records a skip (a failure in CI) on the running test saying what is
// missing.
bool requireAvailable(bool met, const QString &what);

} // namespace zelvio::test

#define REQUIRE_TOOL(tool)                                                                                            \
    do {                                                                                                               \
        if (::zelvio::test::requireTool(QStringLiteral(tool)).isEmpty())                                               \
            return;                                                                                                    \
    } while (false)

// `met` is evaluated before `what`, so `what` may read what `met` reported.
#define REQUIRE_AVAILABLE(met, what)                                                                                  \
    do {                                                                                                               \
        const bool zelvioRequirementMet_ = (met);                                                                      \
        if (!::zelvio::test::requireAvailable(zelvioRequirementMet_, (what)))                                          \
            return;                                                                                                    \
    } while (false)
