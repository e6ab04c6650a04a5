#pragma once

#include <QString>

namespace zelvio::util {

// True when every character is one of 0 to 9. An empty text is not a number and gives false.
bool Sayi_Kontrol(const QString &Text);

// Only the digits 0 to 9 of `Text` (barcode scanner input).
QString SadeceSayi(const QString &Text);

// Only the digits and "." of `Text`: a scale line "ST,GS+  1.250kg" gives "1.250".
QString SadeceSayiTerazi(const QString &Text);

// 32-bit sum of the UTF-16 code units; with `zerobased` each unit counts as its code minus 65. The sum
// wraps around like the 32-bit integer it has always been stored as.
qint32 CalcStrChecksum(const QString &text, bool zerobased);

} // namespace zelvio::util
