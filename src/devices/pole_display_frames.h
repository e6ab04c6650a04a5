#pragma once

#include "util/fixed_point.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zelvio::devices {

// The three kinds of display the program drives, told apart by the baud rate chosen for the port:
// two-line 20-column displays at 9600, the 40-character display at 4800, the single-line amount
// display at 2400. Any other rate sends nothing.
enum class DisplayProtocol { None, TwoLine9600, FortyChar4800, SingleLine2400 };

// The protocol for the text of the baud box ("9600" …); "19200", "Custom" or nothing give None.
DisplayProtocol displayProtocolForBaudText(const QString &baudText);

// What one occasion sends: each element is one write, completed before the next one starts (the
// two-line display loses the line change when it arrives glued to the first line).
using DisplayFrames = QList<QByteArray>;

// Control sequences.
inline constexpr char kDisplayClear = '\x0C';          // clear and home, in front of the first line (9600)
inline constexpr char kDisplayLineChange[] = "\x1F\x42\x0D"; // cursor to the lower line (9600)
inline constexpr char kDisplayClearLine = '\x18';      // clear the single line (2400)

// The web address the 40-character display shows while the till is closed, until the shop sets
// another one.
inline constexpr char16_t kDefaultVendorAddress[] = u"www.velkotek.com.tr";

// Texts the display routines need besides the occasion's own values.
struct DisplayTexts {
    QString companyName;   // FIRMA_ADI of the company data
    QString vendorAddress; // shown on the 40-character display while the till is closed
};

// The frames of each routine and occasion, per protocol; an empty list where the protocol shows
// nothing. Pure functions: the display object decides when they are sent.
namespace frames {

DisplayFrames welcome(DisplayProtocol protocol, const DisplayTexts &texts);
DisplayFrames thanks(DisplayProtocol protocol, const DisplayTexts &texts);
// `changeText` is the whole upper line, e.g. "PARA ÜSTÜ: 5,00TL".
DisplayFrames thanksWithChange(DisplayProtocol protocol, const QString &changeText, const DisplayTexts &texts);
DisplayFrames offline(DisplayProtocol protocol, const DisplayTexts &texts);

// `unit` is the basket line's unit text; its first two characters are shown.
DisplayFrames productAdded(DisplayProtocol protocol, const QString &name, util::Quantity quantity,
                           const QString &unit, util::Money lineAmount);
// The big total caption of the counter: the single-line display only.
DisplayFrames totalsRecomputed(DisplayProtocol protocol, util::Money total);
// F9: "ÖDENECEK TUTAR" over the total; the single-line display already shows the total.
DisplayFrames showTotal(DisplayProtocol protocol, util::Money total);
enum class Payment { Cash, Card };
// Cash ("NAKİT ÖDEME") or card ("KREDİ KARTI") chosen: the payment over the total.
DisplayFrames paymentChosen(DisplayProtocol protocol, Payment payment, util::Money total);
// The 4800 display's change screen after a sale paid with change.
DisplayFrames changeDue(DisplayProtocol protocol, util::Money change);

// The single-line display's amount: clear byte, the two-decimal text with every "," as "."
// (1.234,50 goes out as 1.234.50, as the display's own manual shows it).
QByteArray singleLineAmount(util::Money total);

} // namespace frames

} // namespace zelvio::devices
