/*
 * Turns products into fixed-layout text lines, joins them and converts the whole text to the
 * scale's encoding in one step at the end.
 */
#include "devices/perkon_ls2_file.h"

#include "devices/scale_export_text.h"

namespace zelvio::devices {

namespace {

constexpr int kPriceDigits = 7;
constexpr int kNameWidth = 40;
constexpr int kNameColumn = 41; // name, tab and blanks together
constexpr int kPriceWidth = 7;

} // namespace

QString perkonLs2Line(const ScaleExportProduct &product)
{
    const QString name = scaleText(product.name, kNameWidth);
    QString line = fieldText(product.barcode);
    line += u'\t';
    line += name;
    line += u'\t';
    // A 12-character name gets 41 - 1 - 12 = 28 blanks and a 40-character name none, so the price
    // starts at the same place.
    line += QString(kNameColumn - 1 - name.size(), u' ');
    line += scalePriceText(product.price, kPriceDigits).rightJustified(kPriceWidth, u' ');
    line += QLatin1StringView("\r\n");
    return line;
}

QByteArray perkonLs2File(const ScaleExportProducts &products)
{
    QString out;
    // 64 characters per line is only an estimate to save reallocations.
    out.reserve(qsizetype(products.size()) * 64);
    for (const ScaleExportProduct &p : products)
        out += perkonLs2Line(p);
    return toAnsi(out);
}

} // namespace zelvio::devices
