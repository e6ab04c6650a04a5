/*
 * Computes the GTIN check digit by walking the body from its last digit.
 */
#include "barcode/check_digit.h"

namespace zelvio::barcode {

std::optional<int> gtinCheckDigit(QStringView body)
{
    int sum = 0;
    int weight = 3;
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        const QChar c = body[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        sum += (c.unicode() - u'0') * weight;
        weight = 4 - weight;
    }
    // For "1234567" the sum is 60, and the outer modulo turns 10 into 0.
    return (10 - sum % 10) % 10;
}

QString appendGtinCheckDigit(const QString &body)
{
    const std::optional<int> check = gtinCheckDigit(body);
    if (!check)
        return {};
    return body + QChar(u'0' + *check);
}

} // namespace zelvio::barcode
