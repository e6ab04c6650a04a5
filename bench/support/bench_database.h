#pragma once

#include "datastore/connection.h"

#include <QString>

namespace zelvio::bench {

// An embedded server in a temporary folder that lives until the process ends, with a new database
// "Kavrena" laid down from the program's schema. Returns the open session; ends the process with a
// message when the server cannot start.
datastore::Connection &benchDatabase();

// The barcode of generated product n (1-based): "869" and ten digits.
QString barcodeOf(int n);

// Adds `count` ordinary products numbered 1…count (server-side, in one statement).
void addProducts(datastore::Connection &c, int count);

} // namespace zelvio::bench
