/*
 * Exercises the two transfers that tie a form to a dataset row: FieldValueToScreenTransfer fills
 * the controls from the row, and ScreenToFieldValueTransfer writes them back. A control is matched
 * to a column by its object name, and its tag property decides whether it takes part and, for
 * choice controls, how. The row must be in append or edit state before writing, and post
 * afterwards stores it; FieldValueReset empties the controls for a new row. In edit state several
 * kinds are written only when the user changed them, so the tests set controls both by code and by
 * simulated keys.
 */
#include "db_test.h"
#include "datastore/errors.h"
#include "ui/bound_control.h"
#include "ui/form_binding.h"
#include "util/errors.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

using namespace zelvio::ui;
using zelvio::datastore::Dataset;
using zelvio::datastore::UsageError;
using zelvio::test::DbTest;

namespace {

QByteArray jpegOf(Qt::GlobalColor color, int size = 8)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

} // namespace

class FormBindingTest : public DbTest {
protected:
    // Builds a control as the transfers expect it: the object name is the column, and tag 10 is
    // the lowest that takes part. The form is the parent and owns the control. The order of the
    // calls matters where a transfer stops halfway, since controls are handled in the order they
    // were made.
    template <class W>
    W *add(const QString &field, int tag = 10)
    {
        auto *w = new W(&form);
        w->setObjectName(field);
        w->setProperty("tag", tag);
        return w;
    }

    // Reads from the database and not from the dataset, so only posted values count. The column
    // name goes in as text because SQL has no placeholders for names; the barcode is bound.
    QVariant stored(const QString &column, const QString &barcode)
    {
        return scalar(QStringLiteral("select %1 from urunler where URUN_BARKOD = :B").arg(column),
                      {{QStringLiteral("B"), barcode}});
    }

    // Opens the products with one row, current.
    Dataset &products()
    {
        Dataset &u = *dm->mqUrunler;
        u.open();
        return u;
    }

    QWidget form;
};

TEST_F(FormBindingTest, CheckBoxStoresMinusOneOrZeroInATextColumnAndReadsTruthBack)
{
    auto *barcode = add<QLineEdit>(QStringLiteral("URUN_BARKOD"));
    auto *flag = add<QCheckBox>(QStringLiteral("URUN_OZELKOD"));
    Dataset &u = products();
    for (const bool on : {true, false}) {
        u.append();
        // The reset comes before the new values, or it would wipe them.
        FieldValueReset(&form);
        barcode->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
        flag->setChecked(on);
        // In a new row values set by code are written too; in an edited row the same text box
        // would need a change by the user.
        ScreenToFieldValueTransfer(&form, u);
        u.post();
    }
    EXPECT_EQ(stored(QStringLiteral("URUN_OZELKOD"), QStringLiteral("1")), QVariant(QStringLiteral("-1")));
    EXPECT_EQ(stored(QStringLiteral("URUN_OZELKOD"), QStringLiteral("0")), QVariant(QStringLiteral("0")));

    struct Case {
        QVariant value;
        bool checked;
    };
    // The test is for not zero: 7 checks the box just as -1 does, and null unchecks it.
    const Case cases[] = {{QStringLiteral("-1"), true}, {QStringLiteral("0"), false}, {QStringLiteral("7"), true},
                          {QVariant(), false},          {QStringLiteral(""), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        db().exec(QStringLiteral("update urunler set URUN_OZELKOD = :V where URUN_BARKOD = '1'"), {{QStringLiteral("V"), c.value}});
        u.refresh();
        // Two rows exist, and the one with barcode 1 must be current before the fill.
        ASSERT_TRUE(u.locate(QStringLiteral("URUN_BARKOD"), QStringLiteral("1")));
        // Starting from the opposite state, the box is right afterwards only if the transfer
        // really set it.
        flag->setChecked(!c.checked);
        FieldValueToScreenTransfer(&form, u);
        EXPECT_EQ(flag->isChecked(), c.checked);
    }
}

TEST_F(FormBindingTest, EditingWritesOnlyWhatTheUserChangedExceptTheAlwaysWrittenKinds)
{
    const int id = addProduct(QStringLiteral("869"), QStringLiteral("çay bahçesi"), 10.0, 0, 20);
    db().exec(QStringLiteral("update urunler set URUN_ALISFIYAT = 12.3456, URUN_OZELKOD = 'A-1', URUN_MARKA = 'ESKİ' "
                             "where URUN_ID = :I"),
              {{QStringLiteral("I"), id}});

    // The mask shows the name in capitals; saving an untouched box must not store that.
    auto *name = add<QLineEdit>(QStringLiteral("URUN_TANIM"));
    // The > turns what follows into capitals and each x allows one character without demanding it,
    // so the box holds up to 30.
    name->setInputMask(QStringLiteral(">") + QString(30, QLatin1Char('x')));
    auto *special = add<QLineEdit>(QStringLiteral("URUN_OZELKOD"));
    auto *brand = add<QLineEdit>(QStringLiteral("URUN_MARKA"));
    auto *kdv = add<QSpinBox>(QStringLiteral("URUN_KDV"));
    auto *cost = add<QDoubleSpinBox>(QStringLiteral("URUN_ALISFIYAT"));
    auto *price = add<QDoubleSpinBox>(QStringLiteral("URUN_SATISFIYAT"));
    auto *notes = add<QPlainTextEdit>(QStringLiteral("URUN_OZELLIK"));

    Dataset &u = products();
    FieldValueReset(&form);
    FieldValueToScreenTransfer(&form, u);
    EXPECT_NE(name->text(), QStringLiteral("çay bahçesi"));
    EXPECT_EQ(cost->value(), 12.35); // two decimals shown, and the stored 12.3456 is outside no range
    EXPECT_EQ(kdv->value(), 20);

    // Text, number and notes boxes changed by code must not count as changed by the user; the key
    // stroke in brand must.
    special->setText(QStringLiteral("kod değişti ama kullanıcı değil"));
    kdv->setValue(99); // code, not the user
    QTest::keyClicks(brand, QStringLiteral("X"));
    price->setValue(15.5); // currency boxes are saved whatever changed them
    notes->setPlainText(QStringLiteral("kodla yazıldı"));

    EXPECT_FALSE(isUserChanged(name));
    EXPECT_FALSE(isUserChanged(special));
    EXPECT_FALSE(isUserChanged(kdv));
    EXPECT_FALSE(isUserChanged(notes));
    EXPECT_TRUE(isUserChanged(brand));

    u.edit();
    ScreenToFieldValueTransfer(&form, u);
    u.post();
    const QString barcode = QStringLiteral("869");
    EXPECT_EQ(stored(QStringLiteral("URUN_TANIM"), barcode).toString(), QStringLiteral("çay bahçesi"));
    EXPECT_EQ(stored(QStringLiteral("URUN_OZELKOD"), barcode).toString(), QStringLiteral("A-1"));
    // The 99 set by code is dropped and the stored 20 stays, although the price set by code in the
    // same pass is saved.
    EXPECT_EQ(stored(QStringLiteral("URUN_KDV"), barcode).toInt(), 20);
    EXPECT_TRUE(stored(QStringLiteral("URUN_OZELLIK"), barcode).isNull());
    EXPECT_EQ(stored(QStringLiteral("URUN_MARKA"), barcode).toString(), QStringLiteral("ESKİX"));
    EXPECT_EQ(stored(QStringLiteral("URUN_SATISFIYAT"), barcode).toDouble(), 15.5);
    // Written although untouched, yet with every stored decimal.
    EXPECT_EQ(stored(QStringLiteral("URUN_ALISFIYAT"), barcode).toDouble(), 12.3456);

    // The user steps the spin box: now it is saved. A fill marks everything unchanged again.
    FieldValueToScreenTransfer(&form, u);
    EXPECT_FALSE(isUserChanged(brand));
    // The fill has put 20 back in place of 99, so one step up makes 21, the value stored below.
    QTest::keyClick(kdv, Qt::Key_Up);
    EXPECT_TRUE(isUserChanged(kdv));
    QTest::keyClicks(notes, QStringLiteral("el ile"));
    EXPECT_TRUE(isUserChanged(notes));
    u.edit();
    ScreenToFieldValueTransfer(&form, u);
    u.post();
    EXPECT_EQ(stored(QStringLiteral("URUN_KDV"), barcode).toInt(), 21);
    EXPECT_EQ(stored(QStringLiteral("URUN_OZELLIK"), barcode).toString(), QStringLiteral("el ile"));
}

// A money box shows two decimals. Left as loaded, it gives back the stored amount with every place,
// as Money; changed, it gives exactly what it shows. Read back from the database as text, so no
// double stands between the box and the column.
TEST_F(FormBindingTest, MoneyBoxWritesTheExactStoredAmountOrTheShownOne)
{
    const int id = addProduct(QStringLiteral("869"));
    // The amounts are handed over as texts, so the column gets each digit as written.
    db().exec(QStringLiteral("update urunler set URUN_ALISFIYAT = '99999999.9999', URUN_SATISFIYAT = '0.0049' "
                             "where URUN_ID = :I"),
              {{QStringLiteral("I"), id}});
    auto *cost = add<QDoubleSpinBox>(QStringLiteral("URUN_ALISFIYAT"));
    auto *price = add<QDoubleSpinBox>(QStringLiteral("URUN_SATISFIYAT"));

    Dataset &u = products();
    FieldValueToScreenTransfer(&form, u);
    EXPECT_EQ(cost->value(), 100000000.0); // shown rounded to the box's two decimals
    EXPECT_EQ(price->value(), 0.0);
    // Writing back the shown numbers would turn 99999999.9999 into 100000000 and 0.0049 into 0,
    // although nobody touched the boxes.
    u.edit();
    ScreenToFieldValueTransfer(&form, u);
    EXPECT_EQ(u.value(QStringLiteral("URUN_ALISFIYAT")).metaType(), QMetaType::fromType<zelvio::util::Money>());
    EXPECT_EQ(u.value(QStringLiteral("URUN_ALISFIYAT")).value<zelvio::util::Money>(),
              zelvio::util::Money::parseDb(QStringLiteral("99999999.9999")));
    u.post();
    // The cast makes the database deliver the column's digits as text, with its four places, so
    // 0.1 appears as 0.1000.
    const auto storedText = [&](const char *column) {
        return scalar(QStringLiteral("select cast(%1 as char) from urunler where URUN_ID = :I").arg(QLatin1String(column)),
                      {{QStringLiteral("I"), id}})
            .toString();
    };
    EXPECT_EQ(storedText("URUN_ALISFIYAT"), QStringLiteral("99999999.9999"));
    EXPECT_EQ(storedText("URUN_SATISFIYAT"), QStringLiteral("0.0049"));

    FieldValueToScreenTransfer(&form, u);
    price->setValue(0.1);
    cost->setValue(1234.56);
    u.edit();
    ScreenToFieldValueTransfer(&form, u);
    u.post();
    EXPECT_EQ(storedText("URUN_SATISFIYAT"), QStringLiteral("0.1000"));
    EXPECT_EQ(storedText("URUN_ALISFIYAT"), QStringLiteral("1234.5600"));
}

TEST_F(FormBindingTest, ComboBoxTagElevenChoosesAndStoresItemIds)
{
    const int id = addProduct(QStringLiteral("869"));
    db().exec(QStringLiteral("update urunler set URUN_RAFNO = 5, URUN_BIRIM = 'KG' where URUN_ID = :I"), {{QStringLiteral("I"), id}});
    // Ids and positions differ: id 5 sits at index 1, so storing or choosing by position would
    // show up at once.
    auto *shelf = add<QComboBox>(QStringLiteral("URUN_RAFNO"), 11);
    shelf->addItem(QStringLiteral("Üç"), 3);
    shelf->addItem(QStringLiteral("Beş"), 5);
    shelf->addItem(QStringLiteral("Sekiz"), 8);
    // Tag 10 goes by the item's text, where 11 goes by its data.
    auto *unit = add<QComboBox>(QStringLiteral("URUN_BIRIM"), 10);
    unit->addItems({QStringLiteral("ADET"), QStringLiteral("KG")});

    Dataset &u = products();
    FieldValueReset(&form);
    EXPECT_EQ(shelf->currentIndex(), -1);
    FieldValueToScreenTransfer(&form, u);
    EXPECT_EQ(shelf->currentIndex(), 1);
    EXPECT_EQ(unit->currentText(), QStringLiteral("KG"));

    // Chosen by code only: the stored 5 stays.
    shelf->setCurrentIndex(2);
    u.edit();
    ScreenToFieldValueTransfer(&form, u);
    u.post();
    EXPECT_EQ(stored(QStringLiteral("URUN_RAFNO"), QStringLiteral("869")).toInt(), 5);

    // Chosen by the user: the item's id is stored.
    FieldValueToScreenTransfer(&form, u);
    // The fill has set index 1 again, so Down leads to index 2, whose id is 8.
    QTest::keyClick(shelf, Qt::Key_Down);
    EXPECT_TRUE(isUserChanged(shelf));
    u.edit();
    ScreenToFieldValueTransfer(&form, u);
    u.post();
    EXPECT_EQ(stored(QStringLiteral("URUN_RAFNO"), QStringLiteral("869")).toInt(), 8);

    // An id that no item carries chooses none, and with none chosen the field keeps its value.
    db().exec(QStringLiteral("update urunler set URUN_RAFNO = 9"));
    u.refresh();
    FieldValueToScreenTransfer(&form, u);
    EXPECT_EQ(shelf->currentIndex(), -1);
    u.append();
    u.setValue(QStringLiteral("URUN_BARKOD"), QStringLiteral("870"));
    u.setValue(QStringLiteral("URUN_RAFNO"), 4);
    FieldValueReset(&form);
    ScreenToFieldValueTransfer(&form, u);
    // The 4 was set on the row before the reset, so it shows whether tag 11 wrote anything.
    EXPECT_EQ(u.value(QStringLiteral("URUN_RAFNO")).toInt(), 4);
    EXPECT_EQ(u.value(QStringLiteral("URUN_BIRIM")).toString(), QString()); // tag 10, nothing chosen
    u.cancel();
}

TEST_F(FormBindingTest, ListBoxesLoseTheirItemsOnResetAndChooseByTextOrId)
{
    const int id = addProduct(QStringLiteral("869"));
    db().exec(QStringLiteral("update urunler set URUN_RAFNO = 8, URUN_MARKA = 'ÜLKER' where URUN_ID = :I"),
              {{QStringLiteral("I"), id}});
    auto *brands = add<QListWidget>(QStringLiteral("URUN_MARKA"), 10);
    auto *shelves = add<QListWidget>(QStringLiteral("URUN_RAFNO"), 11);
    // Called twice, because the reset takes the items out of a list box; a window has to fill its
    // lists again before it shows a row. A combo box keeps its items, and only its choice goes.
    const auto fill = [&] {
        brands->addItems({QStringLiteral("ETİ"), QStringLiteral("ÜLKER"), QStringLiteral("ülker")});
        for (const int shelfId : {3, 5, 8}) {
            auto *item = new QListWidgetItem(QStringLiteral("Raf %1").arg(shelfId), shelves);
            item->setData(Qt::UserRole, shelfId);
        }
    };
    fill();
    brands->setCurrentRow(0);
    FieldValueReset(&form);
    EXPECT_EQ(brands->count(), 0);
    EXPECT_EQ(shelves->count(), 0);

    Dataset &u = products();
    fill();
    FieldValueToScreenTransfer(&form, u);
    // ÜLKER is row 1, not its small-letter twin in row 2; the id 8 belongs to row 2 of the
    // shelves.
    EXPECT_EQ(brands->currentRow(), 1);
    EXPECT_EQ(shelves->currentRow(), 2);

    // List boxes are written back in edit mode even untouched, so what they show is what is saved.
    brands->setCurrentRow(0);
    // Both rows are chosen by code, and still ETİ and the id 5 are stored; a combo box treated
    // this way keeps the old value.
    shelves->setCurrentRow(1);
    u.edit();
    ScreenToFieldValueTransfer(&form, u);
    u.post();
    EXPECT_EQ(stored(QStringLiteral("URUN_MARKA"), QStringLiteral("869")).toString(), QStringLiteral("ETİ"));
    EXPECT_EQ(stored(QStringLiteral("URUN_RAFNO"), QStringLiteral("869")).toInt(), 5);
}

// Adds a table of its own with date, time, picture and text columns, and a dataset on it, for the
// kinds of control that need them.
class FormBindingKindsTest : public FormBindingTest {
protected:
    void SetUp() override
    {
        FormBindingTest::SetUp();
        db().exec(QStringLiteral("create table bind_probe (ID int not null auto_increment primary key, D date, "
                                 "DT datetime, T time, TARIH_TXT varchar(20), FOTO blob, NOTLAR text, "
                                 "ONAY varchar(2), ONAY_INT int) engine=InnoDB default charset=latin5"));
        probe = std::make_unique<Dataset>(db(), QStringLiteral("probe"), QStringLiteral("select * from bind_probe order by ID"));
        probe->setTable(QStringLiteral("bind_probe"), {QStringLiteral("ID")});
        probe->open();
    }
    // Returns the column from the row with the highest ID, which is the one added last.
    QVariant probeValue(const QString &column)
    {
        return scalar(QStringLiteral("select %1 from bind_probe order by ID desc limit 1").arg(column));
    }
    std::unique_ptr<Dataset> probe;
};

TEST_F(FormBindingKindsTest, EmptyDatesAreStoredAsNullAndDatesRoundTrip)
{
    auto *date = add<QDateEdit>(QStringLiteral("D"));
    // A fixed display format, because the default follows the locale and the text is compared
    // below.
    date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    auto *when = add<QDateTimeEdit>(QStringLiteral("DT"));
    auto *time = add<QTimeEdit>(QStringLiteral("T"));
    auto *asText = add<QDateEdit>(QStringLiteral("TARIH_TXT"));
    asText->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));

    probe->append();
    FieldValueReset(&form);
    EXPECT_EQ(date->text().trimmed(), QString()); // a cleared date box shows nothing
    // A QDateEdit holds some date even when nobody entered one, so the transfer has to know a
    // cleared box from a filled one and write null for it.
    ScreenToFieldValueTransfer(&form, *probe);
    probe->post();
    EXPECT_TRUE(probeValue(QStringLiteral("D")).isNull());
    EXPECT_TRUE(probeValue(QStringLiteral("DT")).isNull());
    EXPECT_TRUE(probeValue(QStringLiteral("TARIH_TXT")).isNull()); // a text column too: no date is null

    probe->append();
    FieldValueReset(&form);
    date->setDate(QDate(2023, 5, 7));
    when->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    time->setTime(QTime(9, 5, 0));
    asText->setDate(QDate(2023, 12, 31));
    ScreenToFieldValueTransfer(&form, *probe);
    probe->post();
    EXPECT_EQ(probeValue(QStringLiteral("D")).toString(), QStringLiteral("2023-05-07"));
    EXPECT_EQ(probeValue(QStringLiteral("DT")).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    EXPECT_EQ(probeValue(QStringLiteral("T")).toTime(), QTime(9, 5, 0));
    // A text column gets the date in the program's regional form, day first, and filling the box
    // from that text must give the same date again.
    EXPECT_EQ(probeValue(QStringLiteral("TARIH_TXT")).toString(), QStringLiteral("31.12.2023"));

    // The reset makes sure that the values checked below come from the row and not from what was
    // set before.
    FieldValueReset(&form);
    FieldValueToScreenTransfer(&form, *probe);
    EXPECT_EQ(date->text(), QStringLiteral("07.05.2023"));
    EXPECT_EQ(when->dateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    EXPECT_EQ(time->time(), QTime(9, 5, 0));
    EXPECT_EQ(asText->date(), QDate(2023, 12, 31));

    // A null date in the row empties a box that showed a date.
    probe->first();
    FieldValueToScreenTransfer(&form, *probe);
    EXPECT_EQ(date->text().trimmed(), QString());
}

TEST_F(FormBindingKindsTest, TextsAndPicturesAreCopiedUnchanged)
{
    auto *notes = add<QPlainTextEdit>(QStringLiteral("NOTLAR"));
    auto *picture = add<QLabel>(QStringLiteral("FOTO"));
    auto *yes = add<QRadioButton>(QStringLiteral("ONAY"));
    auto *yesNumber = add<QCheckBox>(QStringLiteral("ONAY_INT"));
    // Leading and trailing blanks, a line break and Turkish letters: nothing may be trimmed or
    // replaced on the way.
    const QString text = QStringLiteral("  İlk satır\nikinci satır: ğüşöçı  \n");
    const QByteArray red = jpegOf(Qt::red);

    probe->append();
    FieldValueReset(&form);
    notes->setPlainText(text);
    yes->setChecked(true);
    yesNumber->setChecked(true);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    picture->setPixmap(QPixmap::fromImage(image)); // a picture set by the window: saved as JPEG
    ScreenToFieldValueTransfer(&form, *probe);
    probe->post();
    EXPECT_EQ(probeValue(QStringLiteral("NOTLAR")).toString(), text);
    // The radio button follows the check box rule, and -1 just fits the two characters of ONAY;
    // the int column gets the number.
    EXPECT_EQ(probeValue(QStringLiteral("ONAY")).toString(), QStringLiteral("-1"));
    EXPECT_EQ(probeValue(QStringLiteral("ONAY_INT")).toInt(), -1);
    // Only the first two bytes, which open a JPEG file, are compared, since the rest depends on
    // the encoder.
    EXPECT_TRUE(probeValue(QStringLiteral("FOTO")).toByteArray().startsWith("\xFF\xD8"));

    // Stored bytes go back exactly as they came when the picture was not replaced.
    db().exec(QStringLiteral("update bind_probe set FOTO = :F"), {{QStringLiteral("F"), red}});
    probe->refresh();
    FieldValueToScreenTransfer(&form, *probe);
    EXPECT_FALSE(picture->pixmap().isNull());
    probe->edit();
    ScreenToFieldValueTransfer(&form, *probe);
    probe->post();
    // JPEG loses detail when it is saved, so encoding the shown pixmap again could change the
    // bytes; the loaded ones have to be kept beside the picture.
    EXPECT_EQ(probeValue(QStringLiteral("FOTO")).toByteArray(), red);

    // An emptied picture stores null.
    picture->clear();
    probe->edit();
    ScreenToFieldValueTransfer(&form, *probe);
    probe->post();
    EXPECT_TRUE(probeValue(QStringLiteral("FOTO")).isNull());

    // Bytes that are no JPEG show nothing, but saving the record does not wipe them.
    db().exec(QStringLiteral("update bind_probe set FOTO = 'GIF89a'"));
    probe->refresh();
    FieldValueToScreenTransfer(&form, *probe);
    // The label is as empty here as after clear, yet the bytes must survive, so the transfer
    // cannot judge by the missing picture alone.
    EXPECT_TRUE(picture->pixmap().isNull());
    probe->edit();
    ScreenToFieldValueTransfer(&form, *probe);
    probe->post();
    EXPECT_EQ(probeValue(QStringLiteral("FOTO")).toByteArray(), QByteArray("GIF89a"));
}

TEST_F(FormBindingKindsTest, OnlyTaggedControlsOfKnownKindsTakePart)
{
    // The YOK names are no columns of bind_probe, so a control that wrongly took part would make
    // the transfer throw.
    auto *untagged = add<QLineEdit>(QStringLiteral("YOK1"), 9); // tag too low
    add<QPushButton>(QStringLiteral("YOK2"), 10);        // not an edit control
    add<QComboBox>(QStringLiteral("YOK3"), 12);          // a choice control stores only by tag 10 or 11
    auto *nested = new QWidget(&form);                   // controls inside panels count too
    auto *notes = new QPlainTextEdit(nested);
    notes->setObjectName(QStringLiteral("NOTLAR"));
    // A text box takes part with a tag above 10 too, unlike the combo box with 12.
    notes->setProperty("tag", 15);

    probe->append();
    FieldValueReset(&form);
    notes->setPlainText(QStringLiteral("panelden"));
    EXPECT_NO_THROW(ScreenToFieldValueTransfer(&form, *probe));
    probe->post();
    EXPECT_EQ(probeValue(QStringLiteral("NOTLAR")).toString(), QStringLiteral("panelden"));

    // Filling leaves the controls that do not take part alone and fills the nested one.
    untagged->setText(QStringLiteral("dokunulmaz"));
    notes->clear();
    EXPECT_NO_THROW(FieldValueToScreenTransfer(&form, *probe));
    EXPECT_EQ(untagged->text(), QStringLiteral("dokunulmaz"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("panelden"));
}

TEST_F(FormBindingKindsTest, AMissingFieldOrAnUnreadableTextStopsTheTransfer)
{
    auto *notes = add<QPlainTextEdit>(QStringLiteral("NOTLAR"));
    // Made between the two good controls, so the transfer stops in the middle.
    add<QLineEdit>(QStringLiteral("YOK_BOYLE"));
    auto *approval = add<QLineEdit>(QStringLiteral("ONAY"));

    probe->append();
    FieldValueReset(&form);
    notes->setPlainText(QStringLiteral("önce"));
    approval->setText(QStringLiteral("1"));
    EXPECT_THROW(ScreenToFieldValueTransfer(&form, *probe), UsageError);
    // Controls before the bad one are written, those after it are not.
    EXPECT_EQ(probe->value(QStringLiteral("NOTLAR")).toString(), QStringLiteral("önce"));
    EXPECT_TRUE(probe->value(QStringLiteral("ONAY")).isNull());
    EXPECT_THROW(FieldValueToScreenTransfer(&form, *probe), UsageError);
    // Drops the half-written row; nothing of it was posted, as the count below confirms.
    probe->cancel();

    // A text the field cannot take: the conversion error reaches the caller, who does not save.
    QWidget other;
    auto *date = new QLineEdit(&other);
    date->setObjectName(QStringLiteral("D"));
    date->setProperty("tag", 10);
    probe->append();
    FieldValueReset(&other);
    date->setText(QStringLiteral("31.02.2023"));
    EXPECT_THROW(ScreenToFieldValueTransfer(&other, *probe), zelvio::util::ConversionError);
    // After this cancel the row is neither inserted nor edited, while the box still holds
    // 31.02.2023. The last call throws UsageError and not ConversionError, so the state of the row
    // is checked before the text is converted.
    probe->cancel();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from bind_probe")).toInt(), 0);

    // Writing into a row that is not being inserted or edited is the caller's mistake.
    EXPECT_THROW(ScreenToFieldValueTransfer(&other, *probe), UsageError);
}
