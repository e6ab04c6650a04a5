#pragma once

#include "util/fixed_point.h"
#include "util/user_error.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace zelvio::backoffice {

// One barcode of a hand-held terminal's count file with the quantities of all its lines added up.
struct CountedBarcode {
    QString barcode;
    util::Quantity counted;
};

// A line of the count file whose quantity is not a number.
class TerminalFileError : public util::UserError {
public:
    TerminalFileError(int line, const QString &message) : util::UserError(message), m_line(line) {}
    int line() const { return m_line; } // 1-based

private:
    int m_line;
};

// The code a counted barcode is looked up by: an 8-character code starting with "3" is the
// in-store EAN-8 printed on the shop's own labels, and stands for the article code in its
// characters 2 to 7 ("31234566" → "123456"). Anything else is looked up as it is.
QString inventoryLookupCode(const QString &barcode);

// Reads a count file: one count per line, the barcode and the counted quantity separated by ";".
// Terminals set up for other programs write "," or a TAB instead; those are accepted too (the first
// of ";", TAB, "," on the line separates, so "869…,2,5" is 2,5 pieces). The quantity is in the
// program's number format ("1.250,5"); an empty one counts 0; a line without a barcode is skipped.
// Lines of the same lookup code are added up, in the order the codes first appear.
// The text may be UTF-8 (with or without a byte-order mark) or Windows-1254.
// Throws TerminalFileError naming the line when a quantity is not a number.
std::vector<CountedBarcode> readTerminalCounts(const QByteArray &content);

// The same from a file; util::FileError when it cannot be read.
std::vector<CountedBarcode> readTerminalFile(const QString &path);

} // namespace zelvio::backoffice
