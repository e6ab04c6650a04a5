#pragma once

#include "counter/counter_sounds.h"
#include "counter/currency_rates.h"
#include "counter/customer_display.h"
#include "counter/product_row.h"

#include <QStringList>

#include <utility>

namespace zelvio::counter::test {

// Records what would be heard, one entry per sound: "embedded:TADA", "file:KavrenaHata.Wav", "beep".
class RecordingSounds : public CounterSounds {
public:
    void playEmbedded(const QString &name) override { played << QStringLiteral("embedded:") + name; }
    void playFile(const QString &name) override { played << QStringLiteral("file:") + name; }
    void beep() override { played << QStringLiteral("beep"); }
    QStringList played;
};

class RecordingDisplay : public CustomerDisplay {
public:
    void productAdded(const QString &name, double quantity, const QString &unitShort, double lineAmount) override
    {
        events << QStringLiteral("product:%1|%2|%3|%4").arg(name).arg(quantity).arg(unitShort).arg(lineAmount);
    }
    void totalsRecomputed(const QString &totalLabel) override { events << QStringLiteral("total:") + totalLabel; }
    void welcome() override { events << QStringLiteral("welcome"); }
    QStringList events;
};

class FixedRates : public CurrencyRates {
public:
    FixedRates(double d, double e, double s, QString date = {}) : d_(d), e_(e), s_(s), date_(std::move(date)) {}
    double dollar() const override { return d_; }
    double euro() const override { return e_; }
    double sterling() const override { return s_; }
    QString dateText() const override { return date_; }

private:
    double d_, e_, s_;
    QString date_;
};

inline ProductRow product(const QString &barcode, double salePrice, double stock = 100, const QString &unit = QStringLiteral("ADET"))
{
    ProductRow p;
    p.id = barcode.right(4).toInt() + 1;
    p.barcode = barcode;
    p.barcodeKind = QStringLiteral("EAN-13");
    p.name = QStringLiteral("ÜRÜN ") + barcode;
    p.brand = QStringLiteral("MARKA");
    p.unit = unit;
    p.stock = stock;
    p.salePrice = salePrice;
    p.purchasePrice = salePrice / 2;
    p.vatRate = 18;
    p.status = QStringLiteral("Aktif");
    return p;
}

} // namespace zelvio::counter::test
