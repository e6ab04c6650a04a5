#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace zelvio::test {

// The sales of these tests run in child processes (this executable started again), so that a test
// can kill a till in the middle of a sale, or run two tills side by side:
//
//   "kes" DIR WHEN    opens DIR's database, adds 50 products (stock 100 each), prints "hazir", then
//                     records one 50-line sale. WHEN "ortada": stops after the first line, prints
//                     "yarida" and waits to be killed; WHEN "sonra": prints "kaydedildi" once the
//                     sale is committed and waits to be killed.
//   "durum" DIR       prints "satir ROWS stok TOTAL": islem rows and the products' total stock
//   "kasa" PORT N     connects to the MariaDB server on 127.0.0.1:PORT (database Kavrena, user root)
//                     and records N one-line sales of the product 8690000000011, each in its own
//                     transaction; prints "bitti N"
std::unique_ptr<QProcess> startSaleChild(const QString &mode, const QStringList &args);
// Reads the child's output until a line equal to `line` arrives (true) or it ends or times out.
bool waitForLine(QProcess &child, const QString &line, int timeoutMs = 120000);
// Runs a child to its end and returns its own output lines.
QStringList runSaleChild(const QString &mode, const QStringList &args, int timeoutMs = 300000);
// Creates a program folder with its database through zelvio-setup; false with the reason.
bool setUpProgramFolder(const QString &dir, QString *why);

} // namespace zelvio::test
