#pragma once

#include <QString>

namespace zelvio::barcode {

// Turns a product barcode into the text that, set in the EAN/UPC barcode font (or the Code 39
// font for CODE39), draws the symbol. The character assignments are the contract with those fonts.
//
// The EAN/UPC encoders pad short inputs with zeros on the right and drop characters beyond the
// body, recomputing the check digit. They return an empty text for an empty input or one with
// anything but ASCII digits: the font would draw such characters as bars of some other digit, and a
// label that scans as a different product is worse than no barcode.
// Widens a UPC-E (number system digit and the six data digits) to the eleven-digit UPC-A body by
// the zero-suppression rule keyed on the last data digit; the check digit of both is the one of
// that body. `s` holds exactly seven digits.
QString expandUpcE(const QString &s);

class TUPCEAN {
public:
    QString EAN13(const QString &barcode) const;
    QString EAN8(const QString &barcode) const;
    QString UPCA(const QString &barcode) const;
    // Takes the six UPC-E data digits; a stored eight-digit UPC-E ("0", six digits, check digit)
    // is also accepted and its data digits are used.
    QString UPCE(const QString &barcode) const;
    // Adds the "*" start and stop characters where missing. Returns an empty text when nothing is
    // left between them, when the code holds a character Code 39 cannot carry (lower case
    // included), or an inner "*" that a reader would take as the end of the symbol.
    QString CODE39(const QString &barcode) const;
};

} // namespace zelvio::barcode
