#pragma once

#include <QString>

namespace zelvio::barcode {

// Turns a text into the characters of the Code 128 barcode font: start character, data with set
// changes, check character and stop character. Digit pairs go to set C, printable characters to
// set B and control characters to set A, switching whenever the next character needs it.
//
// Code 128 has no symbol for characters above 127 (Turkish letters among them). Leaving them out
// would print a symbol that scans as a different, shorter code, so both encoders refuse such a text
// as a whole and return an empty text; an empty input gives an empty text too. Callers treat an
// empty result as "this code cannot be printed in Code 128".
class TEncoder {
public:
    QString Code128Auto(const QString &text) const;
    // GS1-128: Start C and FNC1 in front, then the same data encoding.
    QString UCCEAN128(const QString &text) const;
};

} // namespace zelvio::barcode
