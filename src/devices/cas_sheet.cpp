/*
 * Turns the products into rows of text cells for the CAS sheet, in the order given; headings and
 * product cells are matched by position alone, so a column moved in one must move in the other.
 */
#include "devices/cas_sheet.h"

#include "devices/scale_export_text.h"
#include "util/digit_filters.h"

namespace zelvio::devices {

namespace {

constexpr int kPriceDigits = 7;
constexpr int kNameWidth = 40;
constexpr int kPrefixLength = 2;

} // namespace

QStringList casHeadings()
{
    return {QStringLiteral("2.PLU No"),     QStringLiteral("4.PLU Tipi"),      QStringLiteral("11.ÜrünKodu"),
            QStringLiteral("10.İsim"),      QStringLiteral("9.Grup No"),       QStringLiteral("80.Etiket No"),
            QStringLiteral("15.Adt Birim No"), QStringLiteral("26.Sabit Fiyat Tipi"), QStringLiteral("6.Fiyat")};
}

QList<QStringList> casSheetRows(const ScaleExportProducts &products)
{
    QList<QStringList> rows;
    rows.reserve(qsizetype(products.size()) + 2);
    rows.append(casHeadings());
    const QString one = QStringLiteral("1");
    int plu = 0;
    for (const ScaleExportProduct &p : products) {
        // The code cell drops the first two characters of the barcode: "2700001" gives "00001".
        rows.append({QString::number(++plu), one, fieldText(p.barcode.mid(kPrefixLength)), scaleText(p.name, kNameWidth),
                     one, one, one, one, util::SadeceSayi(scalePriceText(p.price, kPriceDigits))});
    }
    // Sized from the headings, so the closing row stays as wide as them when columns change.
    rows.append(QStringList(casHeadings().size(), QString()));
    return rows;
}

} // namespace zelvio::devices
