#include "counter/pending_entry.h"

#include "util/number_text.h"

namespace zelvio::counter {

bool applyQuantityPrefix(const QString &fieldText, PendingEntry &pending, ItemLabels &labels)
{
    if (fieldText.isEmpty())
        return false;
    for (const QChar c : fieldText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false; // only a product search can put other text here; it is a code, not a count
    }
    // Leading zeros do not count towards the limit: "000000005" is still five.
    qsizetype first = 0;
    while (first < fieldText.size() - 1 && fieldText[first] == QLatin1Char('0'))
        ++first;
    const QStringView digits = QStringView(fieldText).mid(first);
    if (digits.size() > 9)
        return false;
    const long long value = digits.toLongLong();
    if (value > kMaxQuantityPrefix)
        return false;
    pending.UrunAdet = util::Quantity::fromInt(value);
    labels.adetLabel = fieldText + QStringLiteral(" x");
    labels.AciklamaLabel.clear();
    labels.bFiyatLabel.clear();
    return true;
}

void cancelQuantityPrefix(PendingEntry &pending, ItemLabels &labels)
{
    const util::Quantity one = util::Quantity::fromInt(1);
    if (pending.UrunAdet <= one)
        return;
    pending.UrunAdet = one;
    labels.AciklamaLabel.clear();
    labels.bFiyatLabel.clear();
    labels.adetLabel = util::generalForm(pending.UrunAdet);
}

void keypadDigit(int digit, PendingEntry &pending, ItemLabels &labels)
{
    if (digit < 0 || digit > 9)
        return;
    const QString wholePart = QString::number(pending.UrunAdet.units() / util::Quantity::scale);
    const auto startWith = [&](int d) {
        pending.UrunAdet = util::Quantity::fromInt(d);
        labels.adetLabel = d == 0 ? QString() : QString::number(d);
    };
    if (labels.adetLabel != wholePart) {
        startWith(digit);
        return;
    }
    const QString appended = labels.adetLabel + QString::number(digit);
    bool ok = false;
    const long long value = appended.toLongLong(&ok);
    if (!ok || value > kMaxQuantityPrefix) {
        // The label shows what the quantity is, never a number the till would not sell.
        startWith(digit);
        return;
    }
    pending.UrunAdet = util::Quantity::fromInt(value);
    labels.adetLabel = appended;
}

void keypadClear(PendingEntry &pending, ItemLabels &labels)
{
    pending.UrunAdet = util::Quantity::fromInt(1);
    labels.adetLabel.clear();
}

} // namespace zelvio::counter
