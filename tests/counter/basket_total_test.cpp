#include "counter/basket.h"
#include "counter/product_lookup.h"
#include "counter_fakes.h"
#include "datastore/connection.h"
#include "db_test.h"
#include "settings/flag_list.h"

#include <gtest/gtest.h>

#include <random>

namespace zelvio::counter {
namespace {

using util::Money;
using util::Quantity;

// A basket as the counter builds it, checked against the database's own arithmetic: the line
// amounts as a sale would store them go into a DECIMAL(18,4) column, and the server's SUM of them
// must be the basket's total to the last place.
class BasketTotalTest : public zelvio::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().exec(QStringLiteral("create table satir_tutar (NO int not null auto_increment primary key, "
                                 "TUTAR decimal(18,4) not null) engine=InnoDB"));
    }

    // The database's figure as text, so that nothing on the way reads it as a double.
    Money databaseFigure(const QString &sql, const datastore::Params &params = {})
    {
        return Money::parseDb(scalar(sql, params).toString());
    }

    settings::FlagList flags;
    Basket basket{flags, prompter};
    PendingEntry pending;
};

TEST_F(BasketTotalTest, TwoHundredLinesTotalTheDatabaseSumOfTheStoredAmounts)
{
    // Prices with four places, weights with three, counted goods, and every seventh product scanned
    // a second time so that its line is raised (its amount then keeps four places).
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> priceUnits(1, 2'500'000); // 0,0001 … 250,0000
    std::uniform_int_distribution<int> weightUnits(1, 9'999);    // 0,001 … 9,999
    std::uniform_int_distribution<int> count(1, 12);
    const ProductLookup lookup(db());
    const auto scan = [&](const QString &barcode, Quantity quantity) {
        const LookupResult found = lookup.find(barcode);
        ASSERT_EQ(found.status, LookupStatus::Found) << barcode.toStdString();
        pending.UrunAdet = quantity;
        pending.BarkodFind = found.product.barcode;
        basket.SepeteEkle(found.product, basket.findLine(barcode), pending);
    };
    datastore::Transaction products(db()); // one commit for the catalogue: quicker, same rows
    for (int i = 0; i < 200; ++i) {
        const QString barcode = QStringLiteral("86900%1").arg(i, 8, 10, QLatin1Char('0'));
        const Money price = Money::fromUnits(priceUnits(random));
        db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_SATISFIYAT, URUN_KDV) "
                                 "values (:B, :T, :F, 18)"),
                  {{QStringLiteral("B"), barcode}, {QStringLiteral("T"), QStringLiteral("ÜRÜN %1").arg(i)},
                   {QStringLiteral("F"), price.toDbText()}});
        const Quantity quantity = i % 3 == 0 ? Quantity::fromUnits(weightUnits(random)) : Quantity::fromInt(count(random));
        scan(barcode, quantity);
        if (i % 7 == 0)
            scan(barcode, Quantity::fromUnits(weightUnits(random)));
    }
    products.commit();
    ASSERT_EQ(basket.lineCount(), 200);

    datastore::Transaction amounts(db());
    for (const BasketLine &line : basket.lines())
        db().exec(QStringLiteral("insert into satir_tutar (TUTAR) values (:T)"), {{QStringLiteral("T"), line.amount().toDbText()}});
    amounts.commit();
    const Money stored = databaseFigure(QStringLiteral("select cast(sum(TUTAR) as char) from satir_tutar"));
    EXPECT_EQ(basket.KolonToplam(BasketColumn::cTUTAR), stored);
    // The big total as the server writes the rounded sum in Turkish.
    EXPECT_EQ(basket.kTopLabel(),
              scalar(QStringLiteral("select format(round(sum(TUTAR), 2), 2, 'tr_TR') from satir_tutar")).toString());
    // Raised lines really carry places below the kuruş, so the sum is not a sum of rounded figures.
    EXPECT_NE(stored, stored.rounded(2));

    // Each new line's amount is the server's own ROUND(price × quantity, 2); a raised line's is its
    // rounded price cell times the new quantity, to four places.
    for (int i = 0; i < basket.lineCount(); ++i) {
        const BasketLine &line = basket.line(i);
        const QString price = line.unitPrice().toDbText();
        const Money expected =
            i % 7 == 0
                ? databaseFigure(QStringLiteral("select cast(round(cast(:P as decimal(18,4)) * cast(:Q as decimal(18,3)), 4) as char)"),
                                 {{QStringLiteral("P"), price}, {QStringLiteral("Q"), line.quantity().toDbText()}})
                : databaseFigure(QStringLiteral("select cast(round(URUN_SATISFIYAT * cast(:Q as decimal(18,3)), 2) as char) "
                                                "from urunler where URUN_BARKOD = :B"),
                                 {{QStringLiteral("Q"), line.quantity().toDbText()}, {QStringLiteral("B"), line.barcode()}});
        ASSERT_EQ(line.amount(), expected) << "line " << i;
    }

    // A discount comes off the exact sum; the grand total is then rounded once.
    basket.discountAmountEntered(Money::parseDb(QStringLiteral("12.34")));
    const Money afterDiscount = databaseFigure(
        QStringLiteral("select cast(round(sum(TUTAR) - 12.34, 2) as char) from satir_tutar"));
    EXPECT_EQ(basket.eGToplam(), afterDiscount);
    EXPECT_EQ(basket.kTopLabel(),
              scalar(QStringLiteral("select format(round(sum(TUTAR) - 12.34, 2), 2, 'tr_TR') from satir_tutar")).toString());
}

} // namespace
} // namespace zelvio::counter
