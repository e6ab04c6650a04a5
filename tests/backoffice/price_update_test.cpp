/*
 * Checks a bulk change of sale prices: changedPrice as a pure calculation, and applyPriceChange as
 * the write to urunler. A test inserts products through the fixture, passes a filter, a change and
 * the number of products the user was shown, and reads the prices back. That number guards the
 * write: when the filter finds a different count, the result reports listChanged and nothing is
 * stored. Refused values and server errors arrive as exceptions and must leave the prices as they
 * were. One test holds the stored prices, changedPrice and the server's own decimal arithmetic
 * against each other.
 */
#include "db_test.h"
#include "qt_printers.h"

#include "backoffice/price_update.h"
#include "util/fixed_point.h"
#include "util/user_error.h"

#include <gtest/gtest.h>

namespace zelvio::backoffice {
namespace {

using util::Money;

Money m(const char *t) { return Money::parseDb(QString::fromLatin1(t)); }

// The direction carries the sign, so percent and amount are expected to be zero or more; the
// refusal test passes negative ones on purpose. Leaving out the amount gives a change by
// percentage alone.
PriceChange raise(int percent, const char *amount = "0") { return {PriceDirection::Raise, percent, m(amount)}; }
PriceChange reduce(int percent, const char *amount = "0") { return {PriceDirection::Reduce, percent, m(amount)}; }

TEST(ChangedPrice, PercentFirstThenAmountRoundedOnceToFourPlaces)
{
    // 20 plus 10 % is 22, plus 1 is 23. Adding the amount first would give 21 * 1.1 = 23.1.
    EXPECT_EQ(changedPrice(m("20"), raise(10, "1")), m("23"));
    // 19.99 - 1.999 = 17.991: the third decimal is kept, prices are not rounded to whole cents.
    EXPECT_EQ(changedPrice(m("19.99"), reduce(10)), m("17.991"));
    EXPECT_EQ(changedPrice(m("19.99"), raise(0, "0")), m("19.99"));
    EXPECT_EQ(changedPrice(m("0"), raise(10, "5")), m("0")); // no sale price: it gets none
    EXPECT_EQ(changedPrice(m("0.0005"), reduce(10)), m("0.0005")); // 0,00045 rounds away from zero
    EXPECT_EQ(changedPrice(m("3"), reduce(100)), m("0"));
    // The calculation does not clamp at zero. It hands back the negative result, and
    // applyPriceChange turns that into a refusal.
    EXPECT_EQ(changedPrice(m("4"), reduce(0, "5")), m("-1")); // refused before writing, see below
}

class PriceUpdateTest : public test::DbTest {
protected:
    // Returns the new URUN_ID, which tests use in filters and to read the price back. An empty
    // brand is bound as SQL null, so such a product matches no brand filter.
    int add(const QString &barcode, const char *price, const QString &brand = {}, const char *stock = "5")
    {
        return int(db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, "
                                            "URUN_MIKTAR, URUN_ALISFIYAT, URUN_SATISFIYAT, URUN_KDV, URUN_MARKA) "
                                            "values (:B, 'EAN-13', :T, 'ADET', :M, 1.5, :S, 18, :MARKA)"),
                             {{QStringLiteral("B"), barcode},
                              {QStringLiteral("T"), QStringLiteral("ÜRÜN ") + barcode},
                              {QStringLiteral("M"), QString::fromLatin1(stock)},
                              {QStringLiteral("S"), QString::fromLatin1(price)},
                              {QStringLiteral("MARKA"), brand.isEmpty() ? QVariant() : QVariant(brand)}})
                       .insertId);
    }
    Money price(int id)
    {
        // Goes through Money so that prices compare as numbers, whatever count of decimals the
        // column is written with.
        return Money::fromVariant(scalar(QStringLiteral("select URUN_SATISFIYAT from urunler where URUN_ID = :ID"),
                                         {{QStringLiteral("ID"), id}}));
    }
    int count() { return scalar(QStringLiteral("select count(*) from urunler")).toInt(); }
    // Every column of every product, as the server writes it, keyed by product.
    std::map<int, QStringList> snapshot()
    {
        // Ordered by product id, so two snapshots compare equal even if the server returns the
        // rows in a different order.
        std::map<int, QStringList> rows;
        const datastore::ResultSet r = db().query(QStringLiteral("select * from urunler"));
        // The id is looked up by name because "select *" follows the table's column order, which
        // this test does not fix.
        const int idColumn = r.fieldIndex(QStringLiteral("URUN_ID"));
        for (const datastore::Row &row : r.rows) {
            QStringList cells;
            // Each cell becomes "COLUMN=value". The prefix lets a test replace one column's value
            // and makes a failed comparison name the column that differs.
            for (std::size_t i = 0; i < row.size(); ++i)
                cells << r.fields[i].name + QLatin1Char('=') + row[i].toString();
            rows[row[std::size_t(idColumn)].toInt()] = cells;
        }
        return rows;
    }
};

TEST_F(PriceUpdateTest, TheExamplesAreStoredExactly)
{
    const int twenty = add(QStringLiteral("1"), "20.00");
    const int other = add(QStringLiteral("2"), "19.99");
    // A filter is a list of conditions plus the values of their placeholders; the name RP_1 must
    // be the same in both. The second product stays outside this filter and shows that its price
    // is left alone.
    const ProductFilter one{{QStringLiteral("URUN_ID = :RP_1")}, {{QStringLiteral("RP_1"), twenty}}};
    EXPECT_EQ(applyPriceChange(db(), one, raise(10, "1.00"), 1).written, 1);
    EXPECT_EQ(price(twenty), m("23"));
    EXPECT_EQ(price(other), m("19.99"));

    const ProductFilter two{{QStringLiteral("URUN_ID = :RP_1")}, {{QStringLiteral("RP_1"), other}}};
    EXPECT_EQ(applyPriceChange(db(), two, reduce(10), 1).written, 1);
    EXPECT_EQ(price(other), m("17.991"));
}

// Each change over a catalogue of awkward prices, compared with the server's own DECIMAL arithmetic
// written independently of the program's (percentage as a separate term, rounded once) and with
// changedPrice. A change that would take any price below zero must change nothing.
TEST_F(PriceUpdateTest, EveryCombinationMatchesTheServersDecimalArithmetic)
{
    // Prices at the edge of four decimals, where rounding decides the last digit, together with 0
    // for "no price" and a large value that uses all four places.
    const char *prices[] = {"0", "0.0001", "0.0005", "0.0049", "1", "19.99", "20", "33.3333", "99.9999", "123456.7891"};
    std::vector<int> ids;
    for (const char *p : prices)
        ids.push_back(add(QString::number(ids.size() + 1), p));

    // Two of these take a price below zero: reduce(50, "0.01") and reduce(0, "0.0002"), which
    // turns 0.0001 into -0.0001. reduce(1, "0.0001") only comes close: 0.0001 becomes -0.000001,
    // which rounds to 0 and is therefore written.
    const PriceChange changes[] = {raise(0), raise(10, "1"), raise(7), raise(0, "2.5"), raise(33, "0.0001"),
                                   raise(150, "0.05"), reduce(0), reduce(10), reduce(15), reduce(33),
                                   reduce(100), reduce(1, "0.0001"), reduce(50, "0.01"), reduce(0, "0.0002")};
    for (const PriceChange &change : changes) {
        const bool isRaise = change.direction == PriceDirection::Raise;
        SCOPED_TRACE((isRaise ? "zam " : "indirim ") + std::to_string(change.percent) + " % " +
                     change.amount.toDbText().toStdString());
        std::vector<Money> before;
        bool anyBelowZero = false;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // The prices are set again for each change, since the one before has rewritten them
            // and results would otherwise build on each other.
            db().exec(QStringLiteral("update urunler set URUN_SATISFIYAT = :P where URUN_ID = :ID"),
                      {{QStringLiteral("P"), QString::fromLatin1(prices[i])}, {QStringLiteral("ID"), ids[i]}});
            before.push_back(m(prices[i]));
            // A single negative result is enough, because the change is accepted or refused for
            // the whole list.
            anyBelowZero = anyBelowZero || changedPrice(m(prices[i]), change).isNegative();
        }
        if (anyBelowZero) {
            // An empty filter selects the whole table, so the expected count is the number of
            // products inserted above.
            EXPECT_THROW(applyPriceChange(db(), {}, change, int(ids.size())), util::UserError);
            for (std::size_t i = 0; i < ids.size(); ++i)
                EXPECT_EQ(price(ids[i]), before[i]);
            continue;
        }
        // The count covers listed products, not differing values: raise(0) alters no price and
        // still reports all ten, and the product priced 0 is counted too.
        EXPECT_EQ(applyPriceChange(db(), {}, change, int(ids.size())).written, int(ids.size()));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // The server computes in decimal(18,4) and rounds once at the end. A reduction is
            // expressed by negating both terms, so one formula serves both directions: 19.99
            // raised by 7 % is 19.99 + 1.3993 = 21.3893. The case branch keeps a price of 0 at 0.
            const Money server = Money::fromVariant(
                scalar(QStringLiteral("select case when x = 0 then x else round(x + x * :P / 100 + :A, 4) end "
                                      "from (select cast(:X as decimal(18,4)) as x) t"),
                       {{QStringLiteral("X"), QString::fromLatin1(prices[i])},
                        {QStringLiteral("P"), isRaise ? change.percent : -change.percent},
                        {QStringLiteral("A"), QVariant::fromValue(isRaise ? change.amount : -change.amount)}}));
            // Stored price and changedPrice are checked separately against the server's figure, so
            // a failure tells whether the write or the calculation is off.
            EXPECT_EQ(price(ids[i]), server) << prices[i];
            EXPECT_EQ(changedPrice(before[i], change), server) << prices[i];
        }
    }
}

TEST_F(PriceUpdateTest, AFilterByOneBrandChangesOnlyThatBrandsPrices)
{
    const int a1 = add(QStringLiteral("1"), "10", QStringLiteral("ALFA"));
    add(QStringLiteral("2"), "10", QStringLiteral("BETA"));
    const int a2 = add(QStringLiteral("3"), "0", QStringLiteral("ALFA"));
    const int a3 = add(QStringLiteral("4"), "2.5", QStringLiteral("ALFA"));
    // This product has a null brand, and null = 'ALFA' is not true in SQL, so it has to stay
    // untouched.
    add(QStringLiteral("5"), "10");
    const ProductFilter alfa{{QStringLiteral("URUN_MARKA = :RP_1")}, {{QStringLiteral("RP_1"), QStringLiteral("ALFA")}}};

    // Taken before the change and then edited into the expected state, so a side effect on another
    // column or product fails the comparison as well.
    auto expected = snapshot();
    const PriceUpdateResult r = applyPriceChange(db(), alfa, raise(20, "0.5"), 3);
    EXPECT_FALSE(r.listChanged);
    EXPECT_EQ(r.written, 3);
    const auto after = snapshot();

    // Only the sale price of the brand's products differs, and a price of 0 stays 0.
    const std::map<int, const char *> newPrices{{a1, "12.5"}, {a2, "0"}, {a3, "3.5"}};
    // 10 * 1.2 + 0.5 = 12.5 and 2.5 * 1.2 + 0.5 = 3.5. Snapshots compare text, so these values
    // must be spelled as the database returns them, without trailing zeros.
    for (const auto &[id, text] : newPrices) {
        QStringList &cells = expected[id];
        for (QString &cell : cells) {
            if (cell.startsWith(QStringLiteral("URUN_SATISFIYAT=")))
                cell = QStringLiteral("URUN_SATISFIYAT=") + QString::fromLatin1(text);
        }
    }
    EXPECT_EQ(after, expected);
}

TEST_F(PriceUpdateTest, AReductionBelowZeroIsRefusedAndChangesNothing)
{
    // 4 less 10 % is 3.6, less 5 is -1.4. The other product would end at 31, yet it must keep its
    // price because the change is refused as a whole.
    const int cheap = add(QStringLiteral("1"), "4");
    const int dear = add(QStringLiteral("2"), "40");
    const int none = add(QStringLiteral("3"), "0");
    try {
        applyPriceChange(db(), {}, reduce(10, "5"), 3);
        ADD_FAILURE() << "no refusal";
    } catch (const util::UserError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf16(kPriceBelowZeroMessage));
    }
    EXPECT_EQ(price(cheap), m("4"));
    EXPECT_EQ(price(dear), m("40"));
    EXPECT_EQ(price(none), m("0")); // a product without a price is no reason to refuse
    // Exactly zero is allowed.
    EXPECT_EQ(applyPriceChange(db(), {}, reduce(0, "4"), 3).written, 3);
    EXPECT_EQ(price(cheap), m("0"));
    EXPECT_EQ(price(dear), m("36"));
}

TEST_F(PriceUpdateTest, PercentagesAndAmountsOutOfRangeAreRefused)
{
    const int id = add(QStringLiteral("1"), "10");
    // A reduction ends at 100 %, and a negative percentage or amount is refused in either
    // direction. The row count passed below is correct, so the refusal can come only from these
    // values.
    const PriceChange wrong[] = {reduce(101), raise(-1), reduce(-5), raise(0, "-1"), reduce(0, "-1")};
    for (const PriceChange &change : wrong)
        EXPECT_THROW(applyPriceChange(db(), {}, change, 1), util::UserError);
    EXPECT_EQ(price(id), m("10"));
    // A raise above 100 % is a real raise (a price doubled and more).
    EXPECT_EQ(applyPriceChange(db(), {}, raise(250), 1).written, 1);
    // 10 + 250 % of 10 = 35.
    EXPECT_EQ(price(id), m("35"));
}

TEST_F(PriceUpdateTest, AFailureOnOneRowChangesNoPrice)
{
    const int first = add(QStringLiteral("1"), "10");
    const int second = add(QStringLiteral("2"), "20");
    const int third = add(QStringLiteral("3"), "30");
    // The trigger fails the update of the third product alone, so the other two rows are valid and
    // only a rollback keeps them at their old price.
    db().exec(QStringLiteral("create trigger urunler_test_refuse before update on urunler for each row "
                             "begin if new.URUN_ID = %1 then signal sqlstate '45000' set message_text = 'refused'; "
                             "end if; end")
                  .arg(third));
    EXPECT_ANY_THROW(applyPriceChange(db(), {}, raise(10), 3));
    EXPECT_EQ(prompter.last(), QStringLiteral("refused"));
    // An open transaction would show this session its own pending prices. With it closed, the
    // reads below see what is really stored.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(price(first), m("10"));
    EXPECT_EQ(price(second), m("20"));
    EXPECT_EQ(price(third), m("30"));
}

TEST_F(PriceUpdateTest, AListThatChangedMeanwhileChangesNothing)
{
    const int first = add(QStringLiteral("1"), "10", QStringLiteral("ALFA"));
    const ProductFilter alfa{{QStringLiteral("URUN_MARKA = :RP_1")}, {{QStringLiteral("RP_1"), QStringLiteral("ALFA")}}};
    // Listed one product; another till adds a second of the brand before the user confirms.
    datastore::TDM &other = openSecondSession();
    other.MyCon.exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, "
                                    "URUN_SATISFIYAT, URUN_KDV, URUN_MARKA) values ('2', 'EAN-13', 'YENİ', 'ADET', 7, 18, 'ALFA')"));
    // The user saw one product but the filter now finds two. This is reported in the result, not
    // thrown, so a caller can refresh the list and ask again.
    const PriceUpdateResult r = applyPriceChange(db(), alfa, raise(10), 1);
    EXPECT_TRUE(r.listChanged);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(price(first), m("10"));
    EXPECT_EQ(scalar(QStringLiteral("select URUN_SATISFIYAT from urunler where URUN_BARKOD = '2'")).toString(), QStringLiteral("7"));
    // The refreshed list has two rows, and the change goes through with them.
    EXPECT_EQ(applyPriceChange(db(), alfa, raise(10), 2).written, 2);
    EXPECT_EQ(price(first), m("11"));
}

TEST_F(PriceUpdateTest, ASaleAtAnotherTillBetweenListingAndConfirmingKeepsItsStock)
{
    const int id = add(QStringLiteral("1"), "10", {}, "5");
    // The list is shown; meanwhile another till sells 2 of the product.
    datastore::TDM &other = openSecondSession();
    other.MyCon.exec(QStringLiteral("update urunler set URUN_MIKTAR = URUN_MIKTAR - 2 where URUN_ID = :ID"),
                     {{QStringLiteral("ID"), id}});
    EXPECT_EQ(applyPriceChange(db(), {}, raise(10), 1).written, 1);
    EXPECT_EQ(price(id), m("11"));
    // 5 - 2 = 3. Writing the product back as it was listed would restore 5 and lose the other
    // till's sale.
    EXPECT_EQ(stockOf(id), 3.0);
}

TEST_F(PriceUpdateTest, AnEmptyListWritesNothing)
{
    const int id = add(QStringLiteral("1"), "10", QStringLiteral("ALFA"));
    const ProductFilter none{{QStringLiteral("URUN_MARKA = :RP_1")}, {{QStringLiteral("RP_1"), QStringLiteral("YOK")}}};
    // Zero products expected and zero found is a match, so this counts as an unchanged list with
    // nothing to write, not as an error.
    const PriceUpdateResult r = applyPriceChange(db(), none, raise(10, "1"), 0);
    EXPECT_FALSE(r.listChanged);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(price(id), m("10"));
}

} // namespace
} // namespace zelvio::backoffice
