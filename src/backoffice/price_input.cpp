#include "backoffice/price_input.h"

#include "util/number_text.h"
#include "util/user_error.h"

#include <QLocale>
#include <QRegularExpression>

namespace zelvio::backoffice {

namespace {

[[noreturn]] void refuse(const char16_t *message) { throw util::UserError(QString::fromUtf16(message)); }

// Prices in the question: two decimals at least, and the further places a percentage gives (17,991).
QString priceText(util::Money price) { return util::trimDecimalZeros(price.toDisplay(4), 2); }

// A number as the user types it: digits, with dots only as thousands separators in groups of three
// ("1.000"), and a comma before the decimals. "1.50" is refused rather than read as 150: whoever typed
// it meant one and a half, and taking it as a hundred and fifty would change every listed price.
const QRegularExpression &numberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+|\\d{1,3}(?:\\.\\d{3})+)(,\\d*)?$"));
    return pattern;
}

} // namespace

int readPercent(PriceDirection direction, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    if (t.startsWith(u'-'))
        refuse(kPriceNegativeInputMessage);
    const QRegularExpressionMatch m = numberPattern().match(t);
    // "10,0" is whole; "10,5" is not, and the change takes whole percentages only.
    const QString decimals = m.captured(2);
    if (!m.hasMatch() || (decimals.size() > 1 && decimals.count(u'0') != decimals.size() - 1))
        refuse(kPriceWholePercentMessage);
    bool ok = false;
    const qlonglong value = m.captured(1).remove(u'.').toLongLong(&ok);
    if (direction == PriceDirection::Reduce && (!ok || value > 100))
        refuse(kPricePercentMessage);
    if (!ok || value > kMaxRaisePercent)
        refuse(kPriceRaiseLimitMessage);
    return int(value);
}

util::Money readAmount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.startsWith(u'-'))
        refuse(kPriceNegativeInputMessage);
    const QRegularExpressionMatch m = numberPattern().match(t);
    if (!m.hasMatch())
        refuse(kPriceAmountMessage);
    if (m.capturedLength(2) > 3) // the comma and more than two places
        refuse(kPriceAmountPlacesMessage);
    try {
        return util::Money::parseDisplay(t);
    } catch (const std::exception &) { // beyond the column's range
        refuse(kPriceAmountMessage);
    }
}

QString priceChangeQuestion(const PriceChange &change, qint64 listed, const QList<PricePreviewRow> &first)
{
    const QLocale turkish(QLocale::Turkish);
    QString text = change.direction == PriceDirection::Raise
                       ? QStringLiteral(u"Listelenen %1 ürünün satış fiyatına zam yapılacak:")
                       : QStringLiteral(u"Listelenen %1 ürünün satış fiyatına indirim yapılacak:");
    text = text.arg(turkish.toString(listed));
    for (const PricePreviewRow &row : first) {
        text += QStringLiteral("\n%1 %2: %3 → %4")
                    .arg(row.barcode, row.name, priceText(row.price), priceText(changedPrice(row.price, change)));
    }
    if (listed > first.size())
        text += QStringLiteral(u"\n…");
    return text + QStringLiteral(u"\n\nFiyatlar değiştirilsin mi?");
}

} // namespace zelvio::backoffice
