#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace zelvio::test {

// The embedded server starts once per process and the point of these tests is to kill it, so the
// program's database work runs in child processes: this test executable started again in one of the
// modes below (see safety_child.cpp).
//
//   "yaz"   DIR            opens DIR's database and records sales until killed, printing
//                          "islendi N" after each commit (N rows of islem are then committed)
//   "durum" DIR DB…        opens each database and prints "tamam DB tables triggers rows checksum"
//                          or "hata DB message"
//   "sorgu" DIR DB SQL…    prints the first value of each select, one line each
struct ChildRun {
    bool finished = false;  // ended by itself within the time allowed
    bool crashed = false;   // ended by a signal
    int exitCode = -1;
    QString out;
    QString err;
    QStringList lines() const;
};

ChildRun runChild(const QString &mode, const QStringList &args, const QProcessEnvironment &env = {},
                  int timeoutMs = 180000);
std::unique_ptr<QProcess> startChild(const QString &mode, const QStringList &args,
                                     const QProcessEnvironment &env = {});

// Runs zelvio-setup with `args`; `env` adds to the test's environment.
ChildRun runSetup(const QStringList &args, const QProcessEnvironment &env = {}, int timeoutMs = 180000);

// Every file under `dir` with its content's hash, by relative path.
QMap<QString, QByteArray> folderHashes(const QString &dir);
bool copyFolder(const QString &from, const QString &to);

} // namespace zelvio::test
