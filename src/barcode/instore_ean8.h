#pragma once

#include <QString>

namespace zelvio::barcode {

// The shop's own EAN-8 for an article code: "3", the six-digit article code, the check digit.
// Codes shorter than six digits are padded with zeros after the "3"; longer ones keep their last
// seven characters. Returns an empty text for a code that is not all digits, since no check digit
// can be computed for it.
QString Code_EAN8(const QString &articleCode);

// The article code (characters 2 to 7) inside a scanned in-store EAN-8, or an empty text when the
// code is not eight digits starting with "3". Whether in-store codes are honoured at all is a
// setting the caller checks.
QString articleCodeFromInStoreEan8(const QString &code);

} // namespace zelvio::barcode
