#pragma once

#include <QString>

// Readers for the barcode-font texts, written from the symbologies' rules and the fonts' character
// assignments without touching the encoders' own tables. A round trip through them proves that the
// bars the font would draw carry the code that was asked for.
namespace zelvio::barcode::test {

struct Decoded {
    QString value;  // the code as a scanner would report it (digits with check digit, or text)
    QString error;  // empty when the font text is a well-formed symbol
    bool ok() const { return error.isEmpty(); }
};

Decoded decodeEan13Font(const QString &font);
Decoded decodeEan8Font(const QString &font);
Decoded decodeUpcAFont(const QString &font);
// Reports the eight-digit UPC-E: "0", six data digits, check digit.
Decoded decodeUpcEFont(const QString &font);
Decoded decodeCode39Font(const QString &font);

struct DecodedCode128 : Decoded {
    bool gs1 = false;  // FNC1 directly after the start character
};
DecodedCode128 decodeCode128Font(const QString &font);

// True when the full code (check digit last) satisfies the GTIN modulo-10 rule.
bool gtinValid(const QString &fullCode);

} // namespace zelvio::barcode::test
