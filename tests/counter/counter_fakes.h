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

// Records what the pole display was told; numbers in the database form ("3.71").
class RecordingDisplay : public CustomerDisplay {
public:
    void productAdded(const QString &name, util::Quantity quantity, const QString &unitShort, util::Money lineAmount) override
    {
        events << QStringLiteral("product:%1|%2|%3|%4").arg(name, quantity.toDbText(), unitShort, lineAmount.toDbText());
    }
    // The total as the big caption shows it.
    void totalsRecomputed(util::Money total) override { events << QStringLiteral("total:") + total.toDisplay(2); }
    void greetNextCustomer() override { events << QStringLiteral("welcome"); }
    QStringList events;
};

// Rates given as database texts ("28.75").
class FixedRates : public CurrencyRates {
public:
    FixedRates(const char *dollar, const char *euro, const char *sterling, QString date = {})
        : m_dollar(util::Rate::parseDb(QString::fromLatin1(dollar))),
          m_euro(util::Rate::parseDb(QString::fromLatin1(euro))),
          m_sterling(util::Rate::parseDb(QString::fromLatin1(sterling))), m_date(std::move(date))
    {
    }
    util::Rate dollar() const override { return m_dollar; }
    util::Rate euro() const override { return m_euro; }
    util::Rate sterling() const override { return m_sterling; }
    QString dateText() const override { return m_date; }

private:
    util::Rate m_dollar, m_euro, m_sterling;
    QString m_date;
};

inline util::Money money(const char *db) { return util::Money::parseDb(QString::fromLatin1(db)); }
inline util::Quantity quantity(const char *db) { return util::Quantity::parseDb(QString::fromLatin1(db)); }

// A product as the lookup hands it over; prices and stock as database texts. The purchase price is
// half the sale price.
inline ProductRow product(const QString &barcode, const char *salePrice, const char *stock = "100",
                          const QString &unit = QStringLiteral("ADET"))
{
    ProductRow p;
    p.id = barcode.right(4).toInt() + 1;
    p.barcode = barcode;
    p.barcodeKind = QStringLiteral("EAN-13");
    p.name = QStringLiteral("ÜRÜN ") + barcode;
    p.brand = QStringLiteral("MARKA");
    p.unit = unit;
    p.stock = quantity(stock);
    p.salePrice = money(salePrice);
    p.purchasePrice = p.salePrice.dividedBy(2);
    p.vatRate = 18;
    p.status = QStringLiteral("Aktif");
    return p;
}

} // namespace zelvio::counter::test
