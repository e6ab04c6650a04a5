#pragma once

#include <QString>

namespace zelvio::util {

// The amount in Turkish words as printed on receipts, words run together:
// 1234,56 gives "Y/ BİNİKİYÜZOTUZDÖRT TL ELLİALTI KR.", 1000 gives "Y/ BİN TL ".
// Kuruş beyond the second decimal are dropped, not rounded. Handles 0 and amounts from 0,0001 up to
// but not including 10^15; a negative amount or one outside that range throws ConversionError
// instead of printing a wrong text.
QString rakyazf(double tutar);

} // namespace zelvio::util
