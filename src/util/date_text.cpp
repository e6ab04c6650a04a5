/*
 * Checks a date text in two steps, first its shape by a pattern and then its calendar values, and
 * writes the date back with the year first. Every rejection goes through notADate, which throws.
 */
#include "util/date_text.h"

#include "util/errors.h"
#include "util/regional_format.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace zelvio::util {

namespace {

[[noreturn]] void notADate(const QString &text)
{
    throw ConversionError(QStringLiteral("'%1' geçerli bir tarih değil.").arg(text));
}

} // namespace

QString TarihRotate(const QString &Value)
{
    const RegionalFormat &format = RegionalFormat::program();
    // Escaped because a separator such as "." would otherwise match any character in the pattern.
    const QString sep = QRegularExpression::escape(QString(format.dateSeparator));
    // Day and month with one or two digits, a four-digit year, then an optional time of day.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})%1(\\d{1,2})%1(\\d{4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$").arg(sep));
    const QRegularExpressionMatch m = pattern.match(Value);
    if (!m.hasMatch())
        notADate(Value);

    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern admits 31.02.2023; QDate turns it down here.
    if (!date.isValid())
        notADate(Value);
    // The time is only checked, not returned: "07.05.2023 25:00" is rejected, and missing seconds
    // count as 0.
    if (m.hasCaptured(4)) {
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!time.isValid())
            notADate(Value);
    }
    return date.toString(QStringLiteral("yyyy%1MM%1dd").arg(format.dateSeparator));
}

} // namespace zelvio::util
