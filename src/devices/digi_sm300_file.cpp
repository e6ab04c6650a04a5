/*
 * Builds the Digi SM-300 product file in memory: one pass over the products appends five records
 * for each to a single string, which digiSm300File() then encodes to bytes.
 */
#include "devices/digi_sm300_file.h"

#include "devices/scale_export_text.h"
#include "util/digit_filters.h"

namespace zelvio::devices {

namespace {

constexpr int kPriceDigits = 6;
constexpr int kTextWidth = 13;

} // namespace

QString digiSm300Text(const ScaleExportProducts &products)
{
    QString out;
    // 200 characters per product is only an estimate that saves reallocations; longer output still
    // fits.
    out.reserve(qsizetype(products.size()) * 200);
    const QLatin1StringView end("\t\r\n");
    int plu = 0;
    for (const ScaleExportProduct &p : products) {
        // Counted from 1 and padded with zeros to six digits, so the first product gets "000001";
        // all five records of a product carry the same number.
        const QString n = QStringLiteral("%1").arg(++plu, 6, 10, QLatin1Char('0'));
        const QLatin1StringView kind(p.valueKind == NonPluValueKind::Quantity ? "1" : "2");
        out += QLatin1StringView("WHFA");
        out += n;
        out += QLatin1StringView("\tB");
        out += util::SadeceSayi(scalePriceText(p.price, kPriceDigits));
        out += QLatin1StringView("\tC17\tE5\tF");
        out += fieldText(p.barcode);
        out += QLatin1StringView("000000");
        out += kind;
        out += QLatin1StringView("\tG997\tH000\tK000\tQ7400");
        out += end;

        out += QLatin1StringView("WHHA");
        out += n;
        out += QLatin1StringView("\tB1\tC7\tD");
        out += scaleText(p.name, kTextWidth);
        out += end;

        out += QLatin1StringView("WHHA");
        out += n;
        out += QLatin1StringView("\tH1\tI0100\tJ");
        out += scaleText(p.specialCode, kTextWidth);
        out += end;

        // The H2 and H3 records carry no text: the record end follows J directly.
        for (const char *line : {"\tH2\tI0100\tJ", "\tH3\tI0100\tJ"}) {
            out += QLatin1StringView("WHHA");
            out += n;
            out += QLatin1StringView(line);
            out += end;
        }
    }
    return out;
}

QByteArray digiSm300File(const ScaleExportProducts &products)
{
    return toAnsi(digiSm300Text(products));
}

} // namespace zelvio::devices
