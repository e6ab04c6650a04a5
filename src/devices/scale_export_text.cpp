#include "devices/scale_export_text.h"

#include "util/turkish_text.h"

#include <QStringEncoder>

namespace zelvio::devices {

util::Money roundToSignificantDigits(util::Money value, int digits)
{
    if (digits < 1)
        digits = 1;
    const std::int64_t magnitude = value.units() < 0 ? -value.units() : value.units();
    int length = 0;
    for (std::int64_t m = magnitude; m > 0; m /= 10)
        ++length;
    if (length <= digits)
        return value;
    const std::int64_t step = util::fixed_detail::pow10(length - digits);
    return util::Money::fromUnits(util::fixed_detail::checkedUnits(util::fixed_detail::divideRounded(value.units(), step) * step));
}

QString scalePriceText(util::Money price, int digits)
{
    return roundToSignificantDigits(price, digits).toDisplay(2);
}

QString fieldText(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return out;
}

QString scaleText(const QString &text, int maxChars)
{
    // Cut after upper-casing: a letter whose capital is two letters must not push the field past
    // its width.
    return fieldText(util::UpperCaseEx(text)).left(maxChars);
}

QByteArray toAnsi(const QString &text)
{
    QStringEncoder encoder("windows-1254");
    QByteArray bytes = encoder.encode(text);
    // The converter marks a character it cannot encode with SUB (0x1A), which older DOS-style
    // readers take for the end of the file. The texts reaching here have no control characters of
    // their own, so every SUB is such a mark.
    bytes.replace('\x1a', '?');
    return bytes;
}

} // namespace zelvio::devices
