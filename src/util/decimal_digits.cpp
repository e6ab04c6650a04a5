#include "util/decimal_digits.h"

#include "util/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace zelvio::util {

namespace {
constexpr int significantDigits = 15;
}

DecimalDigits::DecimalDigits(bool negative, std::string digits, int pointPosition)
    : negative_(negative), digits_(std::move(digits)), pointPosition_(pointPosition)
{
    normalize();
}

void DecimalDigits::normalize()
{
    while (!digits_.empty() && digits_.back() == '0')
        digits_.pop_back();
    std::size_t leading = 0;
    while (leading < digits_.size() && digits_[leading] == '0')
        ++leading;
    digits_.erase(0, leading);
    pointPosition_ -= static_cast<int>(leading);
    if (digits_.empty()) {
        negative_ = false; // no "-0" anywhere
        pointPosition_ = 0;
    }
}

DecimalDigits DecimalDigits::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw ConversionError(QStringLiteral("Sonsuz ya da tanımsız değer sayı metnine çevrilemez."));
    if (value == 0.0)
        return DecimalDigits(false, {}, 0);

    // "d.dddddddddddddde±x": the value already rounded to 15 significant digits.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                         std::chars_format::scientific, significantDigits - 1);
    if (ec != std::errc())
        throw ConversionError(QStringLiteral("Sayı metne çevrilemedi."));
    const std::string text(buffer, end);
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::atoi(text.c_str() + e + 1);
    return DecimalDigits(value < 0, std::move(digits), exponent + 1);
}

char DecimalDigits::digitAt(int index) const
{
    return index >= 0 && index < static_cast<int>(digits_.size()) ? digits_[static_cast<std::size_t>(index)] : '0';
}

DecimalDigits DecimalDigits::truncated(int decimals) const
{
    const int keep = pointPosition_ + std::max(decimals, 0);
    if (keep >= static_cast<int>(digits_.size()))
        return *this;
    if (keep <= 0)
        return DecimalDigits(false, {}, 0);
    return DecimalDigits(negative_, digits_.substr(0, static_cast<std::size_t>(keep)), pointPosition_);
}

DecimalDigits DecimalDigits::rounded(int decimals) const
{
    const int keep = pointPosition_ + std::max(decimals, 0);
    if (keep >= static_cast<int>(digits_.size()))
        return *this;
    if (keep < 0)
        return DecimalDigits(false, {}, 0);

    std::string kept = digits_.substr(0, static_cast<std::size_t>(keep));
    int point = pointPosition_;
    if (digits_[static_cast<std::size_t>(keep)] >= '5') {
        // Magnitude goes up: halves away from zero for both signs.
        int i = keep - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++kept[static_cast<std::size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++point;
        }
    }
    return DecimalDigits(negative_, std::move(kept), point);
}

bool DecimalDigits::needsExponentForm() const
{
    const int exponent = pointPosition_ - 1;
    return !isZero() && (exponent >= significantDigits || exponent < -4);
}

QString DecimalDigits::generalForm() const
{
    if (isZero())
        return QStringLiteral("0");
    QString text = negative_ ? QStringLiteral("-") : QString();
    const QString digits = QString::fromLatin1(digits_.data(), static_cast<qsizetype>(digits_.size()));
    if (needsExponentForm()) {
        text += digits.left(1);
        if (digits.size() > 1)
            text += QLatin1Char(',') + digits.mid(1);
        text += QLatin1Char('E') + QString::number(pointPosition_ - 1);
    } else if (pointPosition_ <= 0) {
        text += QLatin1String("0,") + QString(-pointPosition_, QLatin1Char('0')) + digits;
    } else if (pointPosition_ >= digits.size()) {
        text += digits + QString(pointPosition_ - digits.size(), QLatin1Char('0'));
    } else {
        text += digits.left(pointPosition_) + QLatin1Char(',') + digits.mid(pointPosition_);
    }
    return text;
}

QString DecimalDigits::fixedForm(int decimals) const
{
    QString integer = pointPosition_ <= 0 ? QStringLiteral("0") : QString();
    for (int i = 0; i < pointPosition_; ++i)
        integer += QLatin1Char(digitAt(i));

    QString grouped;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += integer[i];
    }

    QString text = negative_ ? QStringLiteral("-") : QString();
    text += grouped;
    if (decimals > 0) {
        text += QLatin1Char(',');
        for (int i = 0; i < decimals; ++i)
            text += QLatin1Char(digitAt(pointPosition_ + i));
    }
    return text;
}

double DecimalDigits::toDouble() const
{
    if (isZero())
        return 0.0;
    const std::string text = (negative_ ? "-0." : "0.") + digits_ + 'e' + std::to_string(pointPosition_);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace zelvio::util
