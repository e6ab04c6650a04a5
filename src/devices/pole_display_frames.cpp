/*
 * Builds the writes that one till occasion sends to the customer display, for whichever of the
 * three protocols is in use. The baud text picks the protocol; each occasion function then chooses
 * its texts by protocol, fits them with the layout routines and has twoLines, fortyChars or
 * singleLine turn them into frames. An empty list means that the occasion sends nothing on that
 * display. No state is kept between calls.
 */
#include "devices/pole_display_frames.h"

#include "devices/pole_display_layout.h"

namespace zelvio::devices {

// The match is exact once surrounding blanks are gone: "9600 " selects the two-line display, while
// "09600" falls through to None.
DisplayProtocol displayProtocolForBaudText(const QString &baudText)
{
    const QString t = baudText.trimmed();
    if (t == u"9600")
        return DisplayProtocol::TwoLine9600;
    if (t == u"4800")
        return DisplayProtocol::FortyChar4800;
    if (t == u"2400")
        return DisplayProtocol::SingleLine2400;
    return DisplayProtocol::None;
}

namespace frames {

namespace {

const QString kWelcome9600 = QStringLiteral("HOŞGELDİNİZ");
const QString kWelcome4800 = QStringLiteral("HOŞ GELDİNİZ");
const QString kThanks = QStringLiteral("TEŞEKKÜR EDERİZ");
const QString kOffline = QStringLiteral("OFFLINE");
const QString kTillClosed = QStringLiteral("KASA KAPALI");
const QString kTotalLabel = QStringLiteral("TOPLAM:");
const QString kAmountDue = QStringLiteral("ÖDENECEK TUTAR");
const QString kCash = QStringLiteral("NAKİT ÖDEME");
const QString kCard = QStringLiteral("KREDİ KARTI");
const QString kChangeHeading = QStringLiteral("PARA ÜSTÜ");
const QString kCurrency = QStringLiteral("TL");

// The two-line display: clear + line 1, line change, line 2, as three writes.
DisplayFrames twoLines(const QString &line1, const QString &line2)
{
    return {QByteArray(1, kDisplayClear) + displayBytes(line1), QByteArray(kDisplayLineChange),
            displayBytes(line2)};
}

DisplayFrames fortyChars(const QString &text1, const QString &text2)
{
    const QString text = displayMesaj_4800(text1, text2);
    // Without this check two empty texts would still give one write of zero bytes instead of an
    // empty list.
    if (text.isEmpty())
        return {};
    return {displayBytes(text)};
}

DisplayFrames singleLine(const QByteArray &text)
{
    return {QByteArray(1, kDisplayClearLine) + text};
}

// `upper` on the upper line; below it `label` with `amount` right-aligned (9600), or the two side by
// side with the currency (4800).
DisplayFrames upperAndLabelledAmount(DisplayProtocol protocol, const QString &upper, const QString &label,
                                     const QString &amount)
{
    switch (protocol) {
    case DisplayProtocol::TwoLine9600:
        // The label length tells displayMesajRight how many columns are taken: "TOPLAM:" is 7 and
        // "12,50" is 5, so 8 blanks between them fill the 20 columns.
        return twoLines(displayMesajLeft(upper), displayMesajLeft(label) + displayMesajRight(amount, label.size()));
    case DisplayProtocol::FortyChar4800:
        // displayMesaj_4800 cuts this joined text at 20 characters, so with a long label the
        // currency goes first, then the end of the amount.
        return fortyChars(upper, label + u' ' + amount + kCurrency);
    case DisplayProtocol::SingleLine2400:
    case DisplayProtocol::None:
        break;
    }
    return {};
}

// Heading on the upper line; "TOPLAM:" and the total below it or beside it.
DisplayFrames headingAndTotal(DisplayProtocol protocol, const QString &heading, util::Money total)
{
    return upperAndLabelledAmount(protocol, heading, kTotalLabel, displayMoney(total));
}

} // namespace

QByteArray singleLineAmount(util::Money total)
{
    QString text = displayMoney(total);
    text.replace(u',', u'.');
    return QByteArray(1, kDisplayClearLine) + displayBytes(text);
}

DisplayFrames welcome(DisplayProtocol protocol, const DisplayTexts &texts)
{
    switch (protocol) {
    case DisplayProtocol::TwoLine9600:
        return twoLines(displayMesajCenter(kWelcome9600), displayMesajCenter(texts.companyName));
    case DisplayProtocol::FortyChar4800:
        return fortyChars(kWelcome4800, texts.companyName);
    case DisplayProtocol::SingleLine2400:
        // Already in the dotted form that singleLineAmount produces, so it needs no money
        // formatting.
        return singleLine(QByteArrayLiteral("0.00"));
    case DisplayProtocol::None:
        break;
    }
    return {};
}

DisplayFrames thanks(DisplayProtocol protocol, const DisplayTexts &texts)
{
    switch (protocol) {
    case DisplayProtocol::TwoLine9600:
        return twoLines(displayMesajCenter(kThanks), displayMesajCenter(texts.companyName));
    case DisplayProtocol::FortyChar4800:
        return fortyChars(kThanks, texts.companyName);
    // No write goes out here, so the single-line display is left with what it last received.
    case DisplayProtocol::SingleLine2400:
    case DisplayProtocol::None:
        break;
    }
    return {};
}

DisplayFrames thanksWithChange(DisplayProtocol protocol, const QString &changeText, const DisplayTexts &texts)
{
    switch (protocol) {
    case DisplayProtocol::TwoLine9600:
        // Nothing stands to the left, hence 0: the 17 characters of "PARA ÜSTÜ: 5,00TL" get 3
        // blanks in front.
        return twoLines(displayMesajRight(changeText, 0), displayMesajCenter(kThanks));
    case DisplayProtocol::FortyChar4800:
        // `changeText` is not used here; the frame equals that of thanks(), and changeDue supplies
        // this display's amount.
        return fortyChars(kThanks, texts.companyName);
    case DisplayProtocol::SingleLine2400:
    case DisplayProtocol::None:
        break;
    }
    return {};
}

DisplayFrames offline(DisplayProtocol protocol, const DisplayTexts &texts)
{
    switch (protocol) {
    case DisplayProtocol::TwoLine9600:
        return twoLines(displayMesajCenter(kOffline), displayMesajCenter(kTillClosed));
    case DisplayProtocol::FortyChar4800:
        return fortyChars(kTillClosed, texts.vendorAddress);
    case DisplayProtocol::SingleLine2400:
        return singleLine(QByteArrayLiteral("0.00"));
    case DisplayProtocol::None:
        break;
    }
    return {};
}

DisplayFrames productAdded(DisplayProtocol protocol, const QString &name, util::Quantity quantity,
                           const QString &unit, util::Money lineAmount)
{
    // A quantity of 2 with the unit "ADET" gives "2 AD"; a unit shorter than two characters is
    // taken whole.
    const QString quantityAndUnit = displayQuantity(quantity) + u' ' + unit.left(2);
    return upperAndLabelledAmount(protocol, name, quantityAndUnit, displayAmountShortest(lineAmount));
}

DisplayFrames totalsRecomputed(DisplayProtocol protocol, util::Money total)
{
    if (protocol == DisplayProtocol::SingleLine2400)
        return {singleLineAmount(total)};
    return {};
}

DisplayFrames showTotal(DisplayProtocol protocol, util::Money total)
{
    if (protocol == DisplayProtocol::SingleLine2400)
        return {};
    return headingAndTotal(protocol, kAmountDue, total);
}

DisplayFrames paymentChosen(DisplayProtocol protocol, Payment payment, util::Money total)
{
    // Handled before headingAndTotal, which returns an empty list for this protocol.
    if (protocol == DisplayProtocol::SingleLine2400)
        return {singleLineAmount(total)};
    return headingAndTotal(protocol, payment == Payment::Cash ? kCash : kCard, total);
}

DisplayFrames changeDue(DisplayProtocol protocol, util::Money change)
{
    if (protocol == DisplayProtocol::FortyChar4800)
        return fortyChars(kChangeHeading, displayMoney(change) + kCurrency);
    return {};
}

} // namespace frames

} // namespace zelvio::devices
