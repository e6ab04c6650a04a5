#pragma once

#include "backoffice/price_update.h"

#include <QList>
#include <QString>

namespace zelvio::backoffice {

inline constexpr const char16_t *kPriceWholePercentMessage = u"Oran tam sayı olmalıdır (ör. 10).";
inline constexpr const char16_t *kPriceRaiseLimitMessage = u"Zam oranı en fazla 10.000 olabilir.";
inline constexpr const char16_t *kPriceAmountMessage = u"Tutar geçerli bir sayı olmalıdır (ör. 1,50).";
inline constexpr const char16_t *kPriceAmountPlacesMessage = u"Tutar en fazla iki ondalık basamaklı olabilir.";
inline constexpr const char16_t *kPriceNothingMessage = u"Oran ya da tutar giriniz.";

// The highest raise the change dialog takes: a hundredfold price is already far beyond any real
// correction, and it keeps the percentage well inside the arithmetic's range.
inline constexpr int kMaxRaisePercent = 10000;

// The boxes of the change dialog, read as the user typed them ("1.000" and "1,50": dots group the
// thousands, the comma is the decimal mark; an empty box is 0). Each throws util::UserError with the
// message to show beside the box. The percentage is whole; a reduction takes 0 to 100 %, a raise up
// to kMaxRaisePercent. The amount is zero or more with at most two decimals.
int readPercent(PriceDirection direction, const QString &text);
util::Money readAmount(const QString &text);

// A product shown in the question before a change.
struct PricePreviewRow {
    QString barcode;
    QString name;
    util::Money price;
};

// The question asked before a change is written: how many products change, and the old and new
// price of the first ones listed, so a mistyped figure is seen before it reaches the catalogue.
QString priceChangeQuestion(const PriceChange &change, qint64 listed, const QList<PricePreviewRow> &first);

} // namespace zelvio::backoffice
