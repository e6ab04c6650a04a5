/*
 * Converts field values to the text an edit box shows and back, and fits plain numbers and exact
 * amounts to a field's type. fieldText and fieldValueFromText are the two directions;
 * fieldValueFromNumber passes fixed-point types on to fieldValueFromMoney. Nothing is kept between
 * calls, and separators and date forms come from the program's regional format. Typed text that
 * cannot be read ends in a ConversionError.
 */
#include "ui/field_text.h"

#include "util/date_text.h"
#include "util/errors.h"
#include "util/fixed_point.h"
#include "util/number_text.h"
#include "util/regional_format.h"
#include "util/variant_numbers.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace zelvio::ui {

namespace {

[[noreturn]] void notATime(const QString &text)
{
    throw util::ConversionError(QStringLiteral("'%1' geçerli bir saat değil.").arg(text));
}

QTime readTime(const QString &text)
{
    // Seconds may be left out, so "9:05" is 09:05:00. The pattern checks only the shape: "25:00"
    // passes it and is refused by isValid below.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        notATime(text);
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.hasCaptured(3) ? m.captured(3).toInt() : 0);
    if (!time.isValid())
        notATime(text);
    return time;
}

QDate readDate(const QString &text)
{
    // TarihRotate knows the program's date texts and refuses everything else.
    const QString rotated = util::TarihRotate(text);
    // The rotated text has to come year first with the program's separator; with "." the format
    // reads "yyyy.MM.dd".
    return QDate::fromString(rotated, QStringLiteral("yyyy%1MM%1dd").arg(util::RegionalFormat::program().dateSeparator));
}

QDateTime readDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The first white space parts date from time. "05.03.2024 9:30" gives "05.03.2024" and "
    // 9:30", whose leading space readTime accepts; a date alone means midnight.
    const qsizetype space = trimmed.indexOf(QRegularExpression(QStringLiteral("\\s")));
    const QDate date = readDate(space < 0 ? trimmed : trimmed.left(space));
    const QTime time = space < 0 ? QTime(0, 0) : readTime(trimmed.mid(space));
    return QDateTime(date, time);
}

} // namespace

QString fieldText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const util::RegionalFormat &regional = util::RegionalFormat::program();
    // Tested before the general fixed-point case, so a Rate is written from its own type and not
    // by way of Money.
    if (value.metaType() == QMetaType::fromType<util::Rate>())
        return util::generalForm(value.value<util::Rate>());
    if (util::isFixedPoint(value))
        return util::generalForm(util::Money::fromVariant(value));
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return util::generalForm(value.toDouble());
    case QMetaType::QDate:
        return regional.formatDate(value.toDate());
    case QMetaType::QDateTime:
        return regional.formatDateTime(value.toDateTime());
    case QMetaType::QTime:
        return value.toTime().toString(regional.longTimeFormat);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QVariant fieldValueFromText(QMetaType::Type type, const QString &text)
{
    // Text and byte fields are served before the blank test, so two typed spaces stay two spaces
    // there, while in a number or date field they become null.
    if (type == QMetaType::QString)
        return text;
    if (type == QMetaType::QByteArray)
        return text.toUtf8();
    if (text.trimmed().isEmpty())
        return QVariant();
    // The ids of these types are known only at run time, so they cannot be case labels in the
    // switch below.
    if (type == QMetaType::fromType<util::Money>().id())
        return QVariant::fromValue(util::Money::parseDisplay(text));
    if (type == QMetaType::fromType<util::Quantity>().id())
        return QVariant::fromValue(util::Quantity::parseDisplay(text));
    if (type == QMetaType::fromType<util::Rate>().id())
        return QVariant::fromValue(util::Rate::parseDisplay(text));
    switch (type) {
    case QMetaType::Int:
        return util::VarToInt(text);
    case QMetaType::LongLong: {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw util::ConversionError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(text));
        return n;
    }
    case QMetaType::Double:
        return util::StripThousandSep(text);
    case QMetaType::QDate:
        return readDate(text);
    case QMetaType::QDateTime:
        return readDateTime(text);
    case QMetaType::QTime:
        return readTime(text);
    default:
        return text;
    }
}

QVariant fieldValueFromNumber(QMetaType::Type type, double value)
{
    if (util::isFixedPointType(type))
        return fieldValueFromMoney(type, util::Money::fromDouble(value));
    switch (type) {
    case QMetaType::Int:
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        return int(std::lround(value));
    case QMetaType::LongLong:
        return qlonglong(std::llround(value));
    case QMetaType::QString:
        return util::generalForm(value);
    default:
        return value;
    }
}

QVariant fieldValueFromMoney(QMetaType::Type type, util::Money value)
{
    if (type == QMetaType::fromType<util::Quantity>().id())
        return QVariant::fromValue(util::Quantity::from(value));
    if (type == QMetaType::fromType<util::Rate>().id())
        return QVariant::fromValue(util::Rate::from(value));
    switch (type) {
    case QMetaType::Int:
        // Rounding comes first because the integer division would cut the fraction off. 7.6 is
        // rounded to 8, which is 8 times scale in units, and the division gives 8 instead of 7.
        return int(value.rounded(0).units() / util::Money::scale);
    case QMetaType::LongLong:
        return qlonglong(value.rounded(0).units() / util::Money::scale);
    case QMetaType::QString:
        return util::generalForm(value);
    default:
        return QVariant::fromValue(value);
    }
}

bool fieldIsTrue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (util::isFixedPoint(value))
        return !util::Money::fromVariant(value).isZero();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    try {
        // Numbers are tried first: "-1" is true and "0" is false. A ConversionError here only
        // means that the text is no number, so "Yes" goes on to the word list, where case is
        // ignored.
        return util::StripThousandSep(text) != 0.0;
    } catch (const util::ConversionError &) {
    }
    const QString lower = text.toLower();
    return lower == QLatin1String("true") || lower == QLatin1String("t") || lower == QLatin1String("y") ||
           lower == QLatin1String("yes");
}

} // namespace zelvio::ui
