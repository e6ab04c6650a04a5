#pragma once

#include <QString>
#include <QStringView>

namespace zelvio::barcode {

// The kind texts stored in BARKOD_TIP. They are compared exactly, so they live in one place.
namespace kind {
inline const QString Article = QStringLiteral(u"ARTİKEL");
inline const QString UpcE = QStringLiteral(u"UPC-E");
inline const QString Ean8 = QStringLiteral(u"EAN-8");
inline const QString Ean13 = QStringLiteral(u"EAN-13");
inline const QString UpcA = QStringLiteral(u"UPC-A");
inline const QString Codabar = QStringLiteral(u"CODABAR");
inline const QString Imei = QStringLiteral(u"IMEI");
inline const QString Code128 = QStringLiteral(u"CODE-128");
inline const QString Code39 = QStringLiteral(u"CODE-39");
inline const QString NonPlu = QStringLiteral(u"NONPLU");
// Accepted by label printing only; never detected from a code.
inline const QString UccEan128 = QStringLiteral(u"UCCEAN-128");
} // namespace kind

// Article codes are stored with this many digits, left-padded with zeros.
inline constexpr int ArticleCodeLength = 6;

// True when the text is not empty and every character is an ASCII digit "0"-"9". Other Unicode
// digits are refused on purpose: they would pass QChar::isDigit but no scanner or font knows them.
bool Sayi_Kontrol(QStringView text);

// True when the text is not empty and every character belongs to the 94 printable ASCII characters
// a Code 128 label can carry (no blank, nothing beyond ASCII).
bool CODE128_harfKontrol(QStringView text);

// Detects the kind of a barcode from its text. Article codes are padded in place to six digits; an
// empty barcode empties the kind; when no rule applies the kind keeps the value passed in, so a kind
// the user chose by hand survives a text the rules cannot classify.
void BarcodeDNA(QString &barcode, QString &kind);

} // namespace zelvio::barcode
