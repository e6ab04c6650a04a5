/*
 * Runs the dataset layer against a real database, from bound statement values to ledger rows with
 * computed columns. Rows are changed either by raw statements through `db()` or by a dataset of
 * `dm`, where setValue sits between append or edit and the closing post or cancel. Results are
 * mostly read back with `scalar`, so the expected value comes from the server and not from the
 * dataset's own buffer. A rejected statement puts its message into `prompter` and then throws
 * SilentAbort. Several tests count all rows of `urunler`, so they need that table empty at the
 * start.
 */
#include "db_test.h"
#include "datastore/errors.h"
#include "util/fixed_point.h"

#include <QSignalSpy>

using namespace zelvio::datastore;
using zelvio::test::DbTest;

// Adds nothing to DbTest; it only gives these tests a suite name of their own.
class DatasetTest : public DbTest {};

TEST_F(DatasetTest, HostileValuesAreStoredExactlyAndNeverChangeTheStatement)
{
    // The texts hold what could break out of a literal: quotes, backslashes, a comment mark. The
    // fourth also contains `:B`, the name of the other parameter in the same insert, so a second
    // round of substitution over text already filled in would put the barcode into it.
    const QString values[] = {
        QStringLiteral("O'Reilly"),
        QStringLiteral("a\\'; drop table urunler; -- "),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("zaman :B 12:30 ':X'"),
        QStringLiteral("\"çift\" `ters` %_"),
        QStringLiteral("ŞİŞLİ ıİğĞüÜşŞöÖçÇ"),
        QString(100, QLatin1Char('x')),
    };
    int n = 0;
    for (const QString &v : values) {
        SCOPED_TRACE(v.toStdString());
        // n makes each barcode unique (H1, H2 and so on) and ends up as the number of rows
        // expected after the loop.
        const QString barcode = QStringLiteral("H%1").arg(++n);
        db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM) values (:B, :T)"),
                  {{QStringLiteral("B"), barcode}, {QStringLiteral("T"), v}});
        EXPECT_EQ(scalar(QStringLiteral("select URUN_TANIM from urunler where URUN_BARKOD = :B"), {{QStringLiteral("B"), barcode}})
                      .toString(),
                  v);
    }
    // A value that ran as SQL would show here, either as a wrong count or as a failing select on a
    // dropped table.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler")).toInt(), n);

    // Long text: URUN_OZELLIK is a TEXT column.
    const QString longText = QString(20000, QChar(0x015F)); // ş
    // The letter takes two bytes in UTF-8, so the text is 40,000 bytes long, still below the
    // 65,535 bytes a TEXT column can hold.
    db().exec(QStringLiteral("update urunler set URUN_OZELLIK = :O where URUN_BARKOD = 'H1'"), {{QStringLiteral("O"), longText}});
    EXPECT_EQ(scalar(QStringLiteral("select URUN_OZELLIK from urunler where URUN_BARKOD = 'H1'")).toString(), longText);
}

TEST_F(DatasetTest, AppendPostReadsBackTheSavedRowWithItsNumber)
{
    Dataset &u = *dm->mqUrunler;
    u.open();
    EXPECT_TRUE(u.isEmpty());
    u.append();
    u.setValue(QStringLiteral("URUN_BARKOD"), QStringLiteral("869"));
    u.setValue(QStringLiteral("URUN_TANIM"), QStringLiteral("Çay"));
    u.setValue(QStringLiteral("URUN_SATISFIYAT"), 12.5);
    // post must write the row and read it again: URUN_ID, URUN_DURUM and URUN_HSTUS were never set
    // here, yet they are checked below.
    u.post();
    EXPECT_EQ(u.state(), Dataset::State::Browse);
    EXPECT_EQ(u.recordCount(), 1);
    const int id = u.value(QStringLiteral("URUN_ID")).toInt();
    EXPECT_GT(id, 0);
    // Server defaults come back with the saved row.
    EXPECT_EQ(u.value(QStringLiteral("URUN_DURUM")).toString(), QStringLiteral("Aktif"));
    EXPECT_EQ(u.value(QStringLiteral("URUN_HSTUS")).toString(), QStringLiteral("Hayır"));

    u.edit();
    u.setValue(QStringLiteral("URUN_TANIM"), QStringLiteral("Siyah Çay"));
    u.post();
    // Asks the table itself, since the dataset would show the new name even if the update had not
    // been sent.
    EXPECT_EQ(scalar(QStringLiteral("select URUN_TANIM from urunler where URUN_ID = :I"), {{QStringLiteral("I"), id}}).toString(),
              QStringLiteral("Siyah Çay"));

    u.edit();
    u.setValue(QStringLiteral("URUN_TANIM"), QStringLiteral("vazgeçildi"));
    u.cancel();
    // cancel goes back to the last posted text, not to the one the row was first saved with.
    EXPECT_EQ(u.value(QStringLiteral("URUN_TANIM")).toString(), QStringLiteral("Siyah Çay"));

    // remove has to act on both sides: the row leaves the dataset and the table.
    u.remove();
    EXPECT_TRUE(u.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from urunler")).toInt(), 0);
}

TEST_F(DatasetTest, DuplicateBarcodeKeepsTheRowInEditingWithTheTypedValues)
{
    // The first 869 is stored before the dataset opens, so the later post is refused by the
    // server's unique key.
    addProduct(QStringLiteral("869"));
    Dataset &u = *dm->mqUrunler;
    u.open();
    u.append();
    u.setValue(QStringLiteral("URUN_BARKOD"), QStringLiteral("869"));
    u.setValue(QStringLiteral("URUN_TANIM"), QStringLiteral("İkinci"));
    EXPECT_THROW(u.post(), SilentAbort);
    // The failed post must not leave insert mode or reload the row, or the user would have to type
    // the whole card again.
    EXPECT_EQ(u.state(), Dataset::State::Insert);
    EXPECT_EQ(u.value(QStringLiteral("URUN_TANIM")).toString(), QStringLiteral("İkinci"));
    EXPECT_EQ(prompter.last(), QStringLiteral("Benzersiz veri kabul eden alana aynı veri tekrar kaydedilemez!\r\n"
                                              "Mükerrer değer 'URUN_BARKOD' = '869'"));
    EXPECT_EQ(dm->lastErrorNumber(), 1062);
    // Value and key name are kept with their quotes, as they appear in the server's message.
    EXPECT_EQ(dm->lastErrorText(), QStringLiteral("'869'"));
    EXPECT_EQ(dm->lastKeyName(), QStringLiteral("'URUN_BARKOD'"));
    // Only the stored product counts; the row still being inserted is not included.
    EXPECT_EQ(u.recordCount(), 1);
}

TEST_F(DatasetTest, MissingNotNullColumnAndTwoColumnKeyMessages)
{
    // NULL is given explicitly, which the server answers with error 1048 naming the column.
    EXPECT_THROW(db().exec(QStringLiteral("insert into urunler (URUN_BARKOD) values (NULL)")), SilentAbort);
    EXPECT_EQ(prompter.last(), QStringLiteral("'URUN_BARKOD' alanı boş olamaz"));
    EXPECT_EQ(dm->lastErrorNumber(), 1048);

    db().exec(QStringLiteral("insert into kullanici_yetki (USER_REF, YETKI_REF, YETKI_DURUM) values ('A', 2, 1)"));
    // Only YETKI_DURUM differs from the first row, so the clash comes from the key over USER_REF
    // and YETKI_REF. The two key parts are shown joined by a slash, as 'A/2'.
    EXPECT_THROW(db().exec(QStringLiteral("insert into kullanici_yetki (USER_REF, YETKI_REF, YETKI_DURUM) values ('A', 2, 2)")),
                 SilentAbort);
    EXPECT_EQ(prompter.last(), QStringLiteral("Benzersiz veri kabul eden alana aynı veri tekrar kaydedilemez!\r\n"
                                              "Mükerrer değer 'PRIMARY' = 'A/2'"));
}

TEST_F(DatasetTest, LedgerRowCarriesComputedColumnsAndFillsPriceAndVatFromItsOwnProduct)
{
    const int p = addProduct(QStringLiteral("L1"), QStringLiteral("Peynir"), 100, 0, 10);
    // Whatever a shared query last loaded is not the row's product.
    const int elsewhere = addProduct(QStringLiteral("L2"), QStringLiteral("Başka"), 400, 0, 1);
    // Leaves GetSQL standing on the other product. If post took its product data from there, the
    // VAT rate would be 1 and not 10, giving 0.33 where 3.33 is expected.
    dm->GetSQL->setSql(QStringLiteral("select * from urunler where URUN_ID = :ID"));
    dm->GetSQL->params().set(QStringLiteral("ID"), elsewhere);
    dm->GetSQL->open();

    Dataset &f = *dm->mqFis;
    f.open();
    f.append();
    f.setValue(QStringLiteral("ISLEM_TURU"), QStringLiteral("Alım"));
    f.setValue(QStringLiteral("ISLEM_URUNREF"), p);
    f.setValue(QStringLiteral("ISLEM_MIKTAR"), 2);
    f.setValue(QStringLiteral("ISLEM_BIRIMFIYAT"), 33.33);
    f.setValue(QStringLiteral("ISLEM_TUTAR"), 66.66);
    // Setting this field is accepted, but post reads the row back from the database, so the text
    // is gone afterwards and the field is null.
    f.setValue(QStringLiteral("ISLEM_MARKA"), QStringLiteral("not stored by the ledger"));
    f.post();

    EXPECT_EQ(f.value(QStringLiteral("URUN_TANIM")).toString(), QStringLiteral("Peynir"));
    // A purchase (Alım) turns the sign of the amount, 66.66 to -66.66, while its quantity of 2
    // raises the stock.
    EXPECT_EQ(f.value(QStringLiteral("TUTAR")).toString(), QStringLiteral("-66.66"));
    EXPECT_EQ(f.value(QStringLiteral("ISLEM_ALISFIYAT")).toString(), QStringLiteral("50"));
    // 33.33 at 10 percent is 3.333, rounded to 3.33.
    EXPECT_EQ(f.value(QStringLiteral("ISLEM_KDVTUTAR")).toString(), QStringLiteral("3.33"));
    EXPECT_TRUE(f.value(QStringLiteral("ISLEM_MARKA")).isNull());
    EXPECT_DOUBLE_EQ(stockOf(p), 2);

    // A VAT rate of 0 gives a VAT amount of 0 whatever the price.
    db().exec(QStringLiteral("update urunler set URUN_KDV = 0"));
    // The second post must fetch the product's rate again; with the earlier rate of 10 the new
    // price would give 99.90.
    f.edit();
    f.setValue(QStringLiteral("ISLEM_BIRIMFIYAT"), 999);
    f.post();
    EXPECT_EQ(f.value(QStringLiteral("ISLEM_KDVTUTAR")).toString(), QStringLiteral("0"));
}

TEST_F(DatasetTest, LedgerVatIsThePriceTimesTheRateRoundedOnceToTwoPlaces)
{
    using zelvio::util::Money;
    // Prices are text so that they reach Money as exact decimals; as a binary double, 1.005 lies
    // slightly below its written value and could round down. Halves go away from zero on both
    // sides: -10.05 at 10 percent is -1.005 and becomes -1.01. A negative rate counts as no VAT.
    struct Case {
        const char *unitPrice;
        int rate;
        const char *vat;
    } cases[] = {
        {"33.33", 10, "3.33"},
        {"0.05", 10, "0.01"},   // 0,005: halves away from zero
        {"0.0495", 10, "0"},    // 0,00495 rounds once to 0,00 (not 0,0050 and then 0,01)
        {"1.005", 100, "1.01"},
        {"-10.05", 10, "-1.01"},
        {"999", 0, "0"},
        {"999", -5, "0"},
    };
    Dataset &f = *dm->mqFis;
    f.open();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.unitPrice) + " x " + std::to_string(c.rate));
        f.append();
        f.setValue(QStringLiteral("ISLEM_BIRIMFIYAT"), QVariant::fromValue(Money::parseDb(QString::fromLatin1(c.unitPrice))));
        // Calls the before-post step directly with a made-up product, so no product has to be
        // stored for the case.
        dm->mqFisBeforePost(f, FisProduct{Money::parseDb(u"12.5"), c.rate});
        EXPECT_EQ(f.value(QStringLiteral("ISLEM_ALISFIYAT")).value<Money>(), Money::parseDb(u"12.5"));
        EXPECT_EQ(f.value(QStringLiteral("ISLEM_KDVTUTAR")).toString(), QString::fromLatin1(c.vat));
        // Drops the unsaved row, so the next case starts from a fresh append and nothing reaches
        // the ledger.
        f.cancel();
    }
    // The entry window's own price wins over the row's.
    dm->entryUnitPrice = [] { return Money::fromInt(200); };
    f.append();
    f.setValue(QStringLiteral("ISLEM_BIRIMFIYAT"), 1);
    // 200 at 18 percent is 36; the row's own price of 1 would give 0.18.
    dm->mqFisBeforePost(f, FisProduct{Money(), 18});
    EXPECT_EQ(f.value(QStringLiteral("ISLEM_KDVTUTAR")).toString(), QStringLiteral("36"));
    f.cancel();
}

TEST_F(DatasetTest, UserCardStoresThePasswordHashAndAddressesByOldName)
{
    Dataset &k = *dm->mqKullanici;
    k.open();
    k.append();
    k.setValue(QStringLiteral("USER_NAME"), QStringLiteral("AYŞE"));
    k.setValue(QStringLiteral("USER_PASSWORD"), QStringLiteral("GİZLİ"));
    k.post();
    // The comparison runs on the server with its PASSWORD function, so it matches only if the hash
    // was stored and not the typed text.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kullanici where USER_NAME = 'AYŞE' and USER_PASSWORD = PASSWORD('GİZLİ')"))
                  .toInt(),
              1);
    k.edit();
    // The name itself changes, so the update has to look for the row under AYŞE, the name it was
    // loaded with; a search for FATMA would find nothing.
    k.setValue(QStringLiteral("USER_NAME"), QStringLiteral("FATMA"));
    k.setValue(QStringLiteral("USER_PASSWORD"), QStringLiteral("YENİ"));
    k.post();
    // No row under the old name means the card was renamed and not saved a second time.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kullanici where USER_NAME = 'AYŞE'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kullanici where USER_NAME = 'FATMA' and USER_PASSWORD = PASSWORD('YENİ')"))
                  .toInt(),
              1);
}

TEST_F(DatasetTest, CursorMovesAndRefreshKeepsTheRow)
{
    for (const char *b : {"C1", "C2", "C3"})
        addProduct(QString::fromLatin1(b));
    Dataset &u = *dm->mqUrunler;
    u.open();
    QStringList seen;
    for (u.first(); !u.eof(); u.next())
        seen << u.value(QStringLiteral("URUN_BARKOD")).toString();
    EXPECT_EQ(seen, (QStringList{"C1", "C2", "C3"}));

    // The lower-case c2 must find C2, so locate ignores case here.
    ASSERT_TRUE(u.locate(QStringLiteral("URUN_BARKOD"), QStringLiteral("c2")));
    // Deleting C1 behind the dataset's back moves C2 from second to first place. A refresh that
    // kept the position and not the row would land on C3.
    db().exec(QStringLiteral("delete from urunler where URUN_BARKOD = 'C1'"));
    u.refresh();
    EXPECT_EQ(u.value(QStringLiteral("URUN_BARKOD")).toString(), QStringLiteral("C2"));
    EXPECT_EQ(u.recordCount(), 2);
    // An unknown field name throws, so a misspelt name cannot pass for an empty value.
    EXPECT_THROW(u.value(QStringLiteral("NO_SUCH_FIELD")), UsageError);
}

TEST_F(DatasetTest, KdvListIsNewestFirstAndZeroDatesReadAsEmpty)
{
    Dataset &k = *dm->mqKdv;
    k.open();
    k.append();
    k.setValue(QStringLiteral("KDV_ORAN"), 8);
    k.post();
    k.refresh();
    // Refresh stays on the current row, so the cursor has to be moved to the top before the order
    // can be checked.
    k.first();
    EXPECT_EQ(k.value(QStringLiteral("KDV_ORAN")).toInt(), 8);

    // Changes the mode of this session before the update, because a mode such as NO_ZERO_DATE can
    // make the server refuse the zero date.
    db().exec(QStringLiteral("set sql_mode = ''"));
    const int p = addProduct(QStringLiteral("Z1"));
    db().exec(QStringLiteral("update urunler set SYS_ETARIH = '0000-00-00 00:00:00' where URUN_ID = :I"), {{QStringLiteral("I"), p}});
    // A zero date is no valid calendar date, so it has to arrive as null.
    EXPECT_TRUE(scalar(QStringLiteral("select SYS_ETARIH from urunler where URUN_ID = :I"), {{QStringLiteral("I"), p}}).isNull());
}
