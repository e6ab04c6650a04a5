#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace zelvio::util {

// The number and date format the whole program assumes, whatever the machine's own regional settings
// say: shop staff type "1.234,50" and read dates as "07.05.2023". Every display text, parse and log
// line goes through these values instead of the system locale.
struct RegionalFormat {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd.MM.yyyy");
    QString longTimeFormat = QStringLiteral("hh:mm:ss");

    QString dateTimeFormat() const { return shortDateFormat + QLatin1Char(' ') + longTimeFormat; }
    QString formatDate(QDate date) const { return date.toString(shortDateFormat); }
    QString formatDateTime(const QDateTime &dateTime) const { return dateTime.toString(dateTimeFormat()); }

    // The program's one format.
    static const RegionalFormat &program();
};

// Makes Qt's own default locale Turkish, so that widgets which format numbers themselves (spin boxes,
// validators) use the same "," and "." as the texts built here. The machine's regional settings are
// left alone: they belong to the user, not to this program.
void applyRegionalFormat();

} // namespace zelvio::util
