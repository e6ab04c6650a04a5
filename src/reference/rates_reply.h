#pragma once

#include "util/fixed_point.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zelvio::reference {

// The currency-rate service answers with plain text: fields each closed by "|", the first three
// describing the dollar, the euro and the pound. A field's items are separated by "/" or blanks;
// item 1 of the dollar's field is the rates' date and item 3 of each field its selling rate, with
// "." as the decimal point.

// The fields of a reply: each the text before its closing "|", trimmed. Text after the last "|" is
// no field.
QStringList replyFields(const QString &reply);

// The items of a field, split at every "/" and every run of blanks; an item in double quotes stays
// whole (without its quotes, a doubled quote inside standing for one). Two "/" in a row give an
// empty item between them.
QStringList fieldItems(const QString &field);

struct RatesReply {
    enum class Kind {
        Empty,      // nothing came back
        Warning,    // the service reported a problem; `text` is its reply, clipped for a message box
        Unreadable, // fields or rates missing, or a rate that is no positive number
        Rates,
    };
    Kind kind = Kind::Empty;
    QString text;
    QString date;        // item 1 of the dollar's field, as received
    QString dollarText;  // the rates as received ("28.75")
    QString euroText;
    QString sterlingText;
    util::Rate dollar;
    util::Rate euro;
    util::Rate sterling;
};

RatesReply readRatesReply(const QByteArray &body);

} // namespace zelvio::reference
