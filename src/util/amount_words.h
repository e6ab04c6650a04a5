#pragma once

#include "util/fixed_point.h"

#include <QString>

namespace zelvio::util {

// The amount in Turkish words as printed on receipts, words run together:
// 1234,56 gives "Y/ BİNİKİYÜZOTUZDÖRT TL ELLİALTI KR.", 1000 gives "Y/ BİN TL ".
// Kuruş beyond the second decimal are dropped, not rounded. Read from the exact amount, so 0,29 is
// "YİRMİDOKUZ KR." whatever a binary double would make of it. A negative amount throws
// ConversionError instead of printing a wrong text.
QString rakyazf(Money tutar);

} // namespace zelvio::util
