#pragma once

#include "datastore/connection.h"

#include <QByteArray>
#include <QString>

namespace zelvio::bench {

// An embedded server in a temporary folder that lives until the process ends, with a new database
// "Kavrena" laid down from the program's schema. Returns the open session; ends the process with a
// message when the server cannot start.
datastore::Connection &benchDatabase();

// The barcode of generated product n (1-based): "869" and ten digits.
QString barcodeOf(int n);

// Runs a select through the raw client library and reads every row (the baseline of lookups: no
// session layer, no values converted). Returns the number of rows, -1 on an error (printed).
int rawSelect(MYSQL *m, const QByteArray &sql);

// `sql` with its one ":NAME" marker replaced by `value` as a quoted, escaped literal: the same
// statement text a raw baseline sends.
QByteArray withLiteral(MYSQL *m, const QString &sql, const QString &marker, const QString &value);

// Adds `count` ordinary products numbered 1…count (server-side, in one statement).
void addProducts(datastore::Connection &c, int count);

// The bench database with `count` generated products, added on the first call only (every benchmark
// of a program then works on the same catalogue).
datastore::Connection &benchCatalogue(int count);

} // namespace zelvio::bench
