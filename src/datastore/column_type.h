#pragma once

#include <mysql.h>

namespace zelvio::datastore {

// The Qt type (QMetaType id) of the values a result column holds, from the field the server
// describes: the one rule for every reader of rows (queries and the backup's raw rows alike).
// DECIMAL columns are exact, by the places they declare: amounts (util::Money), quantities
// (util::Quantity, 3 places), rates (util::Rate, 5 places), whole numbers without places. Strings,
// blobs and BIT in the binary character set are bytes; other strings are text.
int valueTypeOf(const MYSQL_FIELD &field);

} // namespace zelvio::datastore
