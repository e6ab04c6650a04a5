#include "counter/counter_numbers.h"

#include "util/decimal_digits.h"

namespace zelvio::counter {

using util::DecimalDigits;

double roundedTo(double value, int decimals)
{
    return DecimalDigits::fromDouble(value).rounded(decimals).toDouble() + 0.0;
}

double generalValue(double value)
{
    return DecimalDigits::fromDouble(value).toDouble() + 0.0;
}

QString formatNumber(double value, int minDecimals, int maxDecimals)
{
    QString text = DecimalDigits::fromDouble(value).rounded(maxDecimals).fixedForm(maxDecimals);
    if (maxDecimals <= minDecimals)
        return text;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    qsizetype keep = text.size();
    while (keep > comma + 1 + minDecimals && text[keep - 1] == QLatin1Char('0'))
        --keep;
    if (keep == comma + 1)
        --keep; // no decimals left: drop the comma as well
    text.truncate(keep);
    return text;
}

} // namespace zelvio::counter
