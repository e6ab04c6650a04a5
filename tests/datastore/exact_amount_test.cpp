/*
 * Sends decimal amounts into the database and back and checks that no digit is lost on the way.
 * The values travel as Money, Quantity or Rate through bound parameters, a Dataset edit or a
 * MemTable, and are compared both as the server prints them and as the program reads them. Other
 * tests cover which C++ type a result column gets, how sums add up, and what happens to NaN,
 * infinities and invalid dates. The DbTest fixture supplies the connection, the product helper and
 * the prompter that records the messages shown.
 */
#include "db_test.h"
#include "datastore/errors.h"
#include "util/errors.h"
#include "util/fixed_point.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <limits>

using namespace zelvio::datastore;
using zelvio::test::DbTest;
using zelvio::util::Money;
using zelvio::util::Quantity;
using zelvio::util::Rate;

class ExactAmountTest : public DbTest {};

namespace {

// "12.5000" and "12.5" are the same number in the database's form.
QString withoutTrailingZeros(QString text)
{
    // Only a text with a decimal point may lose zeros, otherwise "100" would shrink to "1".
    // "0.0000" becomes "0." in the loop and "0" after the last chop.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace

TEST_F(ExactAmountTest, DecimalValuesRoundTripUnchanged)
{
    // The long values have 18 digits, more than a double can carry: 99999999999999.9999 would turn
    // into 100000000000000 if it passed through one. The smallest steps differ by column: 0.0001
    // for the price, 0.001 for the quantity and 0.00001 for the rate. A text here must have no
    // trailing zeros after the point, since the stored text is trimmed before the comparison.
    struct Case {
        const char *column; // of urunler or doviz
        const char *table;
        const char *text;   // the value in the database's form
    } cases[] = {
        {"URUN_SATISFIYAT", "urunler", "99999999999999.9999"},
        {"URUN_SATISFIYAT", "urunler", "-0.0001"},
        {"URUN_SATISFIYAT", "urunler", "0.3"},
        {"URUN_SATISFIYAT", "urunler", "1234.5678"},
        {"URUN_SATISFIYAT", "urunler", "0"},
        {"URUN_MIKTAR", "urunler", "999999999999999.999"},
        {"URUN_MIKTAR", "urunler", "-0.001"},
        {"URUN_MIKTAR", "urunler", "2.5"},
        {"DOLARSATIS", "doviz", "9999999999999.99999"},
        {"DOLARSATIS", "doviz", "0.00001"},
        {"DOLARSATIS", "doviz", "34.12345"},
    };
    // Each urunler case overwrites a column of this one row, so the cases need no cleanup between
    // them.
    const int product = addProduct(QStringLiteral("R1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.text);
        const QString column = QString::fromLatin1(c.column);
        const QString table = QString::fromLatin1(c.table);
        const QString text = QString::fromLatin1(c.text);
        // Bound as the column's own type, as a window saving a typed value would.
        QVariant bound;
        if (column == QLatin1String("URUN_MIKTAR"))
            bound = QVariant::fromValue(Quantity::parseDb(text));
        else if (column == QLatin1String("DOLARSATIS"))
            bound = QVariant::fromValue(Rate::parseDb(text));
        else
            bound = QVariant::fromValue(Money::parseDb(text));
        // doviz gets no condition, which works while it holds a single row. The leading space also
        // ends the parameter name in the update, as in "set URUN_MIKTAR = :V where URUN_ID = 1".
        const QString where = table == QLatin1String("urunler") ? QStringLiteral(" where URUN_ID = %1").arg(product) : QString();
        db().exec(QStringLiteral("update %1 set %2 = :V%3").arg(table, column, where), {{QStringLiteral("V"), bound}});

        // What the database stores, in its own words…
        const QString stored = scalar(QStringLiteral("select cast(%1 as char) from %2%3").arg(column, table, where)).toString();
        EXPECT_EQ(withoutTrailingZeros(stored), text);
        // …and what the program reads back: the same value, of the column's type.
        const QVariant read = scalar(QStringLiteral("select %1 from %2%3").arg(column, table, where));
        // The type is compared as well, because a double 2.5 and a Quantity 2.5 could print the
        // same text.
        EXPECT_EQ(read.typeId(), bound.typeId());
        EXPECT_EQ(read.toString(), bound.toString());
    }
}

TEST_F(ExactAmountTest, ColumnsAreReadByTheirDeclaredPlaces)
{
    // The two rates average to (1.5 + 2) / 2 = 1.75. A new database already has a row in doviz, so
    // the average below is limited to rates over 1.4.
    db().exec(QStringLiteral("insert into doviz (DOLARSATIS) values (1.5), (2)"));
    // The number of decimal places picks the type: none gives a 64-bit integer, 1, 2 and 4 give
    // Money, 3 gives Quantity, 5 gives Rate, and the longer ones here fall back to Money. 0.00015
    // is one and a half steps of 0.0001 and so becomes 0.0002.
    struct Case {
        const char *expression;
        int type;
        const char *value;
    } cases[] = {
        {"cast(12 as decimal(10,0))", QMetaType::LongLong, "12"},
        {"cast(1.5 as decimal(10,1))", qMetaTypeId<Money>(), "1.5"},
        {"cast(1.25 as decimal(10,2))", qMetaTypeId<Money>(), "1.25"},
        {"cast(1.125 as decimal(10,3))", qMetaTypeId<Quantity>(), "1.125"},
        {"cast(1.0625 as decimal(10,4))", qMetaTypeId<Money>(), "1.0625"},
        {"cast(1.03125 as decimal(10,5))", qMetaTypeId<Rate>(), "1.03125"},
        // More places than Money holds: rounded once, halves away from zero.
        {"cast(0.00015 as decimal(10,6))", qMetaTypeId<Money>(), "0.0002"},
        {"cast(-0.00015 as decimal(10,6))", qMetaTypeId<Money>(), "-0.0002"},
        {"(select avg(DOLARSATIS) from doviz where DOLARSATIS > 1.4)", qMetaTypeId<Money>(), "1.75"},
        {"cast(1.5 as double)", QMetaType::Double, "1.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression);
        const QVariant v = scalar(QStringLiteral("select ") + QString::fromLatin1(c.expression));
        EXPECT_EQ(v.typeId(), c.type) << v.typeName();
        EXPECT_EQ(v.toString(), QString::fromLatin1(c.value));
    }
    // Older callers read amounts as doubles.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select cast(1.25 as decimal(10,2))")).toDouble(), 1.25);
}

// Text and bytes are told apart by the column's character set, for every kind of string column: the
// backup copies what is read as bytes unchanged, and a query gives the same cells the same types.
TEST_F(ExactAmountTest, BinaryColumnsAreReadAsBytesAndTextAsText)
{
    db().exec(QStringLiteral("create table turler (BITS bit(12), IKILI varbinary(4), BLOK blob, METIN varchar(10), "
                             "UZUN text)"));
    // Twelve one bits arrive as two bytes, 0x0f and 0xff. The byte c3 alone is not valid UTF-8, so
    // decoding the blob as text would not give it back.
    db().exec(QStringLiteral("insert into turler values (b'111111111111', x'00ff', x'c3', 'Şeker', 'İğne')"));
    const auto rs = db().query(QStringLiteral("select * from turler"));
    // Stops the test on a wrong row count, since rows[0] is indexed below.
    ASSERT_EQ(rs.rows.size(), 1u);
    // The explicit length 2 is needed because the constructor would otherwise stop at the leading
    // zero byte.
    const QVariant expected[] = {QByteArray("\x0f\xff"), QByteArray("\x00\xff", 2), QByteArray("\xc3"),
                                 QStringLiteral("Şeker"), QStringLiteral("İğne")};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(rs.fields[i].name.toStdString());
        EXPECT_EQ(rs.rows[0][i].typeId(), expected[i].typeId());
        EXPECT_EQ(rs.rows[0][i], expected[i]);
    }
}

// 0.01 has no exact binary form, so a thousand additions of doubles would drift away from 10. The
// total is built twice, once by the server and once by the program.
TEST_F(ExactAmountTest, ThousandRowsOfOneKurusSumToExactlyTen)
{
    const int product = addProduct(QStringLiteral("K1"));
    {
        // The block commits and destroys the Transaction before the sums are read.
        Transaction t(db());
        for (int i = 0; i < 1000; ++i) {
            db().exec(QStringLiteral("insert into islem (ISLEM_TURU, ISLEM_URUNREF, ISLEM_TUTAR) values ('Diğer', :P, :T)"),
                      {{QStringLiteral("P"), product}, {QStringLiteral("T"), QVariant::fromValue(Money::parseDb(u"0.01"))}});
        }
        t.commit();
    }
    const QVariant sum = scalar(QStringLiteral("select sum(ISLEM_TUTAR) from islem"));
    EXPECT_EQ(sum.value<Money>(), Money::fromInt(10));
    Money added;
    for (const Row &r : db().query(QStringLiteral("select ISLEM_TUTAR from islem")).rows)
        added += r[0].value<Money>();
    EXPECT_EQ(added, Money::fromInt(10));
    // Ties two text forms together: what Money writes for the database and the string of the
    // variant read from it.
    EXPECT_EQ(added.toDbText(), sum.toString());
}

TEST_F(ExactAmountTest, NotANumberIsRefusedWithATurkishMessageAndNothingIsStored)
{
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        // Needed on each pass, or the count of one message below would include those of earlier
        // values.
        prompter.clear();
        EXPECT_THROW(addProduct(QStringLiteral("N1"), QStringLiteral("X"), bad), SilentAbort);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.last(), invalidNumberText());
        EXPECT_FALSE(prompter.last().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        // Counts the whole table, so a row left by an earlier value would fail here too.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler")).toInt(), 0);
    }
    // Without an error handler the caller gets the same text in a DbError.
    Connection bare;
    // This connection was never opened, so the refusal comes while the value is put into the
    // statement, before a server is involved.
    EXPECT_THROW(bare.bind(QStringLiteral("select :X"), {{QStringLiteral("X"), std::nan("")}}), DbError);
}

TEST_F(ExactAmountTest, EmptyDatesAreStoredAsNull)
{
    const int product = addProduct(QStringLiteral("D1"));
    db().exec(QStringLiteral("update urunler set SYS_ETARIH = :T, SYS_DTARIH = :D where URUN_ID = :I"),
              {{QStringLiteral("T"), QDateTime()}, {QStringLiteral("D"), QDate()}, {QStringLiteral("I"), product}});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler where SYS_ETARIH is null and SYS_DTARIH is null")).toInt(), 1);
    // 30 February and 25:00 do not exist, so Qt builds invalid QDate and QTime objects. They are
    // treated like empty ones and stored as NULL.
    db().exec(QStringLiteral("insert into islem (ISLEM_TURU, ISLEM_URUNREF, ISLEM_TARIH, ISLEM_SAAT) values ('Diğer', :P, :D, :S)"),
              {{QStringLiteral("P"), product}, {QStringLiteral("D"), QDate(2024, 2, 30)}, {QStringLiteral("S"), QTime(25, 0)}});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from islem where ISLEM_TARIH is null and ISLEM_SAAT is null")).toInt(), 1);
}

TEST_F(ExactAmountTest, EditedAmountsAreKeptExactFromDoublesAndTexts)
{
    // With one product in the table the dataset needs no search after open(), and the selects
    // below need no condition.
    addProduct(QStringLiteral("E1"));
    Dataset &u = *dm->mqUrunler;
    u.open();
    u.edit();
    u.setValue(QStringLiteral("URUN_SATISFIYAT"), 0.1 + 0.2); // 0.30000000000000004 as a double
    // In the display form the dot groups thousands and the comma starts the decimals, so this is
    // 1234.5678.
    u.setValue(QStringLiteral("URUN_ALISFIYAT"), QVariant::fromValue(Money::parseDisplay(u"1.234,5678")));
    u.setValue(QStringLiteral("URUN_MIKTAR"), 2);
    // Read before post(): the value is already exact once it is set, not only after the row has
    // been written.
    EXPECT_EQ(u.value(QStringLiteral("URUN_SATISFIYAT")).value<Money>(), Money::parseDb(u"0.3"));
    u.post();
    EXPECT_EQ(scalar(QStringLiteral("select cast(URUN_SATISFIYAT as char) from urunler")).toString(), QStringLiteral("0.3000"));
    EXPECT_EQ(scalar(QStringLiteral("select cast(URUN_ALISFIYAT as char) from urunler")).toString(), QStringLiteral("1234.5678"));
    EXPECT_EQ(u.value(QStringLiteral("URUN_MIKTAR")).value<Quantity>(), Quantity::fromInt(2));
    // A row is found by an amount whatever number type the caller holds.
    EXPECT_TRUE(u.locate(QStringLiteral("URUN_SATISFIYAT"), 0.3));
}

TEST_F(ExactAmountTest, InMemoryTablesKeepAmountsExact)
{
    MemTable t(QStringLiteral("T"), {{QStringLiteral("Tutar"), QMetaType::Type(qMetaTypeId<Money>())},
                                     {QStringLiteral("Miktar"), QMetaType::Type(qMetaTypeId<Quantity>())},
                                     {QStringLiteral("Eski"), QMetaType::Double},
                                     {QStringLiteral("Adet"), QMetaType::Int}});
    // Each value has another type than its column: a double for Money, a display text with a comma
    // for Quantity, and Money for both the Double and the Int column.
    const int row = t.appendRow({{QStringLiteral("Tutar"), 0.1 + 0.2},
                                 {QStringLiteral("Miktar"), QStringLiteral("1,5")},
                                 {QStringLiteral("Eski"), QVariant::fromValue(Money::parseDb(u"99999999999999.9999"))},
                                 {QStringLiteral("Adet"), QVariant::fromValue(Money::parseDb(u"2.5"))}});
    EXPECT_EQ(t.value(row, QStringLiteral("Tutar")).value<Money>(), Money::parseDb(u"0.3"));
    EXPECT_EQ(t.value(row, QStringLiteral("Miktar")).value<Quantity>(), Quantity::parseDb(u"1.5"));
    // A Double column still gives back the exact Money; held as a double it would have become
    // 100000000000000.
    EXPECT_EQ(t.value(row, QStringLiteral("Eski")).value<Money>(), Money::parseDb(u"99999999999999.9999"));
    // 2.5 is rounded to 3 for the Int column, not cut to 2.
    EXPECT_EQ(t.value(row, QStringLiteral("Adet")).toInt(), 3);
    // Text that is no number reaches the caller as a ConversionError, unlike the NaN case above,
    // which ends in SilentAbort.
    EXPECT_THROW(t.setValue(row, QStringLiteral("Tutar"), QStringLiteral("on lira")), zelvio::util::ConversionError);
}
