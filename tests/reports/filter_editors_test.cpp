/*
 * Drives the filter editors and the filter dialog as a user would, with keys, clicks and focus
 * changes, then looks at the row they leave behind. An editor works on the caller's filter row and
 * writes to it when confirm() accepts the input. Some tests pass the stored row on to
 * buildConditions, to show that the editor's output is what the query side expects. The dialog
 * tests work on a report run: its rows fill the list, a row opens the editor for its kind, and the
 * run button calls the run's procedure.
 */
#include "reports/ui/date_edit.h"
#include "reports/filter_conditions.h"
#include "reports/ui/m_combo_form.h"
#include "reports/ui/m_date_form.h"
#include "reports/ui/m_datetime_form.h"
#include "reports/ui/m_float_form.h"
#include "reports/ui/m_integer_form.h"
#include "reports/ui/m_list_link_form.h"
#include "reports/ui/m_string_form.h"
#include "reports/rapor_param.h"
#include "reports/ui/vt_filter_form.h"

#include "context_test.h"
#include "datastore/dataset.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace zelvio::reports {
namespace {

TKolonParam textRow(const QString &field = QStringLiteral("URUN_TANIM"), const QString &dbType = QStringLiteral("string"),
                    bool lookup = false)
{
    TKolonParam p;
    p.fieldCaption = QStringLiteral("ÜRÜN ADI");
    p.fieldType = QStringLiteral("mString");
    p.fieldDBType = dbType;
    p.fieldName = field;
    p.valueLists = lookup;
    p.browser = lookup ? QStringLiteral("stok") : QStringLiteral("none");
    return p;
}

// Typing as the user does: the edit has the focus, keys go in, then the focus moves on.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // With the old content selected, the first key replaces it, such as the "0,00" an amount edit
    // starts with. The focus stays here on return, so a test about leaving an edit has to move it
    // on.
    edit->selectAll();
    // Key by key with the character as the event's text, as a keyboard sends Turkish letters.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

class FilterEditors : public test::ContextTest {};

TEST_F(FilterEditors, TextRangeTypedBackwardsIsStoredInTurkishOrder)
{
    // Some pairs are ones that plain character codes would order wrongly: the code of ı lies after
    // i and that of ç after d, but the Turkish alphabet has them the other way round. So "dut" /
    // "çay" has to come out as "çay" / "dut".
    const struct {
        const char *from, *to, *v1, *v2;
    } cases[] = {
        {"Zeytin", "Armut", "Armut", "Zeytin"},
        {"incir", "ımbık", "ımbık", "incir"},
        {"ımbık", "incir", "ımbık", "incir"},
        {"dut", "çay", "çay", "dut"},
        {"çay", "cam", "cam", "çay"},
        {"İğde", "Işık", "Işık", "İğde"},
    };
    for (const auto &c : cases) {
        TKolonParam p = textRow();
        TmStringForm form(p, nullptr);
        form.show();
        typeInto(form.eDeger1, QString::fromUtf8(c.from));
        typeInto(form.eDeger2, QString::fromUtf8(c.to));
        ASSERT_TRUE(form.confirm());
        EXPECT_EQ(p.fieldValue1, QString::fromUtf8(c.v1)) << c.from << " / " << c.to;
        EXPECT_EQ(p.fieldValue2, QString::fromUtf8(c.v2)) << c.from << " / " << c.to;
        // Text and database value have to swap together, or the range shown would differ from the
        // one queried.
        EXPECT_EQ(p.fieldDBValue1.toString(), p.fieldValue1);
        EXPECT_EQ(p.fieldDBValue2.toString(), p.fieldValue2);
    }
}

TEST_F(FilterEditors, TypedTextIsAPrefixAndTheSameTextFromTheLookupIsExact)
{
    TRaporParam run(context());
    QStringList asked;
    // Takes the place of the "stok" lookup: it notes each request as value|field|edit and answers
    // with the text "AB" and the record id 7. The column type decides which of the two becomes the
    // database value.
    run.StokSecRun = [&](const QString &aValue, const QString &, const QString &aField, secFV &result, const QString &edit) {
        asked << aValue + u'|' + aField + u'|' + edit;
        result = {QStringLiteral("AB"), 7, kLookupChosen};
    };
    // Another run made meanwhile (a report opened from this one's window) is not the one the editors ask.
    TRaporParam other(context());
    // The answer differs from the one above, so an editor that asked the wrong run would show
    // "YANLIŞ".
    other.StokSecRun = [](const QString &, const QString &, const QString &, secFV &result, const QString &) {
        result = {QStringLiteral("YANLIŞ"), 99, kLookupChosen};
    };

    TKolonParam typed = textRow(QStringLiteral("URUN_TANIM"), QStringLiteral("string"), true);
    {
        TmStringForm form(typed, &run);
        form.show();
        typeInto(form.eDeger1, QStringLiteral("AB"));
        ASSERT_TRUE(form.confirm());
    }
    EXPECT_TRUE(typed.valModified);
    EXPECT_EQ(buildConditions({typed}, {}, false).where, QStringList{QStringLiteral("URUN_TANIM LIKE :RP_1 ESCAPE '!'")});

    TKolonParam chosen = textRow(QStringLiteral("URUN_TANIM"), QStringLiteral("string"), true);
    {
        TmStringForm form(chosen, &run);
        form.show();
        // The typed "A" goes to the lookup as its start value. The pick then replaces it and
        // clears the typed mark, which makes the condition an equality.
        typeInto(form.eDeger1, QStringLiteral("A"));
        QTest::mouseClick(form.btnListe1, Qt::LeftButton);
        EXPECT_EQ(form.eDeger1->text(), QStringLiteral("AB"));
        // The picked text is left selected, so the next key replaces it.
        EXPECT_EQ(form.eDeger1->selectedText(), QStringLiteral("AB"));
        ASSERT_TRUE(form.confirm());
    }
    EXPECT_EQ(asked, QStringList{QStringLiteral("A|URUN_TANIM|eDeger1")});
    EXPECT_FALSE(chosen.valModified);
    const FilterConditions exact = buildConditions({chosen}, {}, false);
    EXPECT_EQ(exact.where, QStringList{QStringLiteral("URUN_TANIM = :RP_1")});
    EXPECT_EQ(exact.params.value(QStringLiteral("RP_1")).toString(), QStringLiteral("AB"));

    // Over an id column the edits take no typing and D is the record id.
    TKolonParam ids = textRow(QStringLiteral("URUN_ID"), QStringLiteral("integer"), true);
    {
        TmStringForm form(ids, &run);
        form.show();
        // Typed text would bring no record id to compare with the column, so the lookup is the way
        // to fill this edit.
        EXPECT_TRUE(form.eDeger1->isReadOnly());
        QTest::mouseClick(form.btnListe1, Qt::LeftButton);
        ASSERT_TRUE(form.confirm());
    }
    EXPECT_EQ(ids.fieldValue1, QStringLiteral("AB"));
    EXPECT_EQ(ids.fieldDBValue1.toLongLong(), 7);

    // A browser whose procedure the run lacks does nothing.
    TKolonParam bank = textRow();
    bank.valueLists = true;
    bank.browser = QStringLiteral("banka");
    // Of the lookups, run has StokSecRun set, so the button for "banka" finds nothing to call.
    TmStringForm form(bank, &run);
    form.show();
    QTest::mouseClick(form.btnListe1, Qt::LeftButton);
    EXPECT_TRUE(form.eDeger1->text().isEmpty());
    EXPECT_EQ(asked.size(), 2); // the two lookups above, none for the bank
}

TEST_F(FilterEditors, InStoreBarcodeBecomesItsArticleCodeOnLeavingTheEdit)
{
    // The first case loses its first and last digit: 31234565 becomes 123456. The others differ
    // from it in one point each, a leading 2, seven digits or another field, and keep their text.
    const struct {
        const char *field, *typed, *kept;
    } cases[] = {
        {"URUN_BARKOD", "31234565", "123456"},
        {"URUN_BARKOD", "21234565", "21234565"},
        {"URUN_BARKOD", "3123456", "3123456"},
        {"URUN_TANIM", "31234565", "31234565"},
    };
    for (const auto &c : cases) {
        TKolonParam p = textRow(QString::fromLatin1(c.field));
        TmStringForm form(p, nullptr);
        form.show();
        // The editor reacts to the focus leaving the edit, and Qt gives focus events to the active
        // window, so the form is made active first.
        QApplication::setActiveWindow(&form);
        typeInto(form.eDeger1, QString::fromLatin1(c.typed));
        form.eDeger2->setFocus(); // leaving the from edit
        EXPECT_EQ(form.eDeger1->text(), QString::fromLatin1(c.kept)) << c.field << " " << c.typed;
        ASSERT_TRUE(form.confirm());
        EXPECT_EQ(p.fieldValue1, QString::fromLatin1(c.kept));
    }
}

TEST_F(FilterEditors, ConfirmRulesAndCancelKeepTheRow)
{
    TKolonParam text = textRow();
    text.fieldValue1 = QStringLiteral("Eski");
    text.fieldDBValue1 = QStringLiteral("Eski");
    {
        TmStringForm form(text, nullptr);
        form.show();
        EXPECT_TRUE(form.eDeger2->isEnabled());
        typeInto(form.eDeger2, QStringLiteral("X"));
        // An upper limit needs a lower one. Emptying the first edit therefore locks the second
        // along with the OK button, and confirm() refuses as well, so the rule does not hang on
        // the button alone.
        form.eDeger1->clear();
        EXPECT_FALSE(form.eDeger2->isEnabled());
        EXPECT_FALSE(form.btnTamam->isEnabled());
        EXPECT_FALSE(form.confirm());
        typeInto(form.eDeger1, QStringLiteral("Yeni"));
        // The input is valid again by now, so it is reject() that keeps "Yeni" out of the row.
        form.reject();
    }
    EXPECT_EQ(text.fieldValue1, QStringLiteral("Eski"));
    EXPECT_TRUE(text.fieldValue2.isEmpty());
    EXPECT_FALSE(text.valModified);

    TKolonParam amount;
    amount.fieldCaption = QStringLiteral("TUTAR");
    amount.fieldType = QStringLiteral("mFloat");
    amount.fieldDBType = QStringLiteral("integer");
    {
        TmFloatForm form(amount);
        form.show();
        EXPECT_EQ(form.eDeger1->text(), QStringLiteral("0,00"));
        // The first edit still shows 0,00, which does not count as a lower limit here.
        typeInto(form.eDeger2, QStringLiteral("5"));
        EXPECT_FALSE(form.btnTamam->isEnabled());
        typeInto(form.eDeger1, QStringLiteral("1.234,5"));
        ASSERT_TRUE(form.confirm());
    }
    // The shown text gets grouping and two decimals, the database value a plain decimal point:
    // 1.234,5 is stored as "1.234,50" and "1234.5".
    EXPECT_EQ(amount.fieldValue1, QStringLiteral("1.234,50"));
    EXPECT_EQ(amount.fieldDBValue1.toString(), QStringLiteral("1234.5"));
    EXPECT_EQ(amount.fieldDBValue2.toString(), QStringLiteral("5"));

    TKolonParam number;
    number.fieldType = QStringLiteral("mInteger");
    number.fieldDBType = QStringLiteral("integer");
    {
        TmIntegerForm form(number);
        form.show();
        typeInto(form.eDeger2, QStringLiteral("9"));
        EXPECT_FALSE(form.confirm());
        typeInto(form.eDeger1, QStringLiteral("3"));
        ASSERT_TRUE(form.confirm());
    }
    EXPECT_EQ(number.valueText(), QStringLiteral("3 — 9"));
}

TEST_F(FilterEditors, DatesAreCheckedAndStoredInTheFormTheColumnNeeds)
{
    TKolonParam text;
    text.fieldType = QStringLiteral("mDate");
    text.fieldDBType = QStringLiteral("string");
    TKolonParam stamps = text;
    stamps.fieldDBType = QStringLiteral("integer");
    // Both column types get the same input, so the stored values differ by fieldDBType alone.
    for (TKolonParam *p : {&text, &stamps}) {
        TmDateForm form(*p);
        form.show();
        QApplication::setActiveWindow(&form);
        typeInto(form.eDeger1, QStringLiteral("31.02.2024"));
        form.eDeger2->setFocus();
        EXPECT_TRUE(form.eDeger1->text().isEmpty()); // no such day: emptied without a word
        // Day and month may lack the leading zero; the stored text is padded to 01.05.2024.
        typeInto(form.eDeger1, QStringLiteral("1.5.2024"));
        ASSERT_TRUE(form.confirm());
    }
    EXPECT_EQ(text.fieldValue1, QStringLiteral("01.05.2024"));
    EXPECT_EQ(text.fieldDBValue1, QVariant(QStringLiteral("01.05.2024")));
    // An integer column holds Unix times, so it gets a real date from which the limits of the day
    // can be worked out. The text column above keeps the date as text.
    EXPECT_EQ(stamps.fieldDBValue1, QVariant(QDate(2024, 5, 1)));
    EXPECT_TRUE(stamps.fieldValue2.isEmpty());
    // The unused upper limit stays null, so the row means one day and not a range.
    EXPECT_TRUE(stamps.fieldDBValue2.isNull());

    TKolonParam moment;
    moment.fieldType = QStringLiteral("mDateTime");
    moment.fieldDBType = QStringLiteral("string");
    // Just the text is set, so the form has to split it into its date and time edits.
    moment.fieldValue1 = QStringLiteral("02.05.2024 08:15:00");
    TmDateTimeForm form(moment);
    EXPECT_EQ(form.eTarih1->text(), QStringLiteral("02.05.2024"));
    EXPECT_EQ(form.eSaat1->time(), QTime(8, 15));
    form.eTarih2->setText(QStringLiteral("03.05.2024"));
    form.eSaat2->setTime(QTime(23, 59, 59));
    ASSERT_TRUE(form.confirm());
    EXPECT_EQ(moment.fieldValue2, QStringLiteral("03.05.2024 23:59:59"));
    // A moment is kept as a QDateTime even over a string column, unlike the plain date above.
    EXPECT_EQ(moment.fieldDBValue2, QVariant(QDateTime(QDate(2024, 5, 3), QTime(23, 59, 59))));
}

TEST_F(FilterEditors, ListEditorMovesChoicesAndStoresCaptionsOrIds)
{
    TKolonParam brands;
    brands.fieldCaption = QStringLiteral("MARKA");
    brands.fieldType = QStringLiteral("mListLink");
    brands.fieldName = QStringLiteral("MARKA");
    brands.fieldDBType = QStringLiteral("referans");
    brands.lists = {{QStringLiteral("Bir"), 1}, {QStringLiteral("İki"), 2}, {QStringLiteral("Üç"), 3}};
    {
        TmListLinkForm form(brands);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Parametreler"));
        // Nothing is selected and nothing chosen yet, so there is nothing to add or take back.
        EXPECT_FALSE(form.btnEkle->isEnabled());
        EXPECT_FALSE(form.btnHepsiniCikart->isEnabled());
        form.lbSecenekler->setCurrentRow(0);
        QTest::mouseClick(form.btnEkle, Qt::LeftButton);
        // Adding moved "Bir" out of the left list, so "İki" is now row 0 and "Üç" row 1.
        form.lbSecenekler->setCurrentRow(1); // "Üç"
        form.lbSecenekler->setFocus();
        // Return on the list adds the current choice, as the button does.
        QTest::keyClick(form.lbSecenekler, Qt::Key_Return);
        ASSERT_TRUE(form.confirm());
    }
    EXPECT_EQ(brands.fieldValue1, QStringLiteral("Bir,Üç"));
    // A "referans" column gets the ids, unquoted and in the same order as the captions.
    EXPECT_EQ(brands.fieldDBValue1.toString(), QStringLiteral("1,3"));
    const FilterConditions c = buildConditions({brands}, {}, false);
    EXPECT_EQ(c.where, QStringList{QStringLiteral("MARKA IN (:RP_1, :RP_2)")});

    // Reopened, the chosen ones are on the right; moving all back empties the row.
    TmListLinkForm again(brands);
    EXPECT_EQ(again.lbSecilenler->count(), 2);
    QTest::mouseClick(again.btnHepsiniCikart, Qt::LeftButton);
    // An empty choice may be confirmed, unlike an empty text edit; this is how the condition is
    // removed.
    ASSERT_TRUE(again.confirm());
    EXPECT_TRUE(brands.fieldValue1.isEmpty());
    EXPECT_TRUE(brands.fieldDBValue1.isNull());

    // Copied after the row was emptied, so this editor starts with nothing chosen.
    TKolonParam names = brands;
    names.fieldDBType = QStringLiteral("string");
    names.lists = {{QStringLiteral("O'Neil"), {}}, {QStringLiteral("Ak"), {}}};
    TmListLinkForm all(names);
    QTest::mouseClick(all.btnTumunuEkle, Qt::LeftButton);
    ASSERT_TRUE(all.confirm());
    // A string column stores the captions themselves, in single quotes with an inner quote
    // doubled, so it stays clear where each caption ends. This is the form the list cases of the
    // condition tests read back.
    EXPECT_EQ(names.fieldDBValue1.toString(), QStringLiteral("'O''Neil','Ak'"));
}

class FilterDialog : public test::ContextTest {
protected:
    static TKolonParam &addSort(TRaporParam &run)
    {
        // A sort row has no field name of its own. The choice is a column from the last argument,
        // matched to the captions by position, so "Fiyata Göre" means URUN_SFIYAT.
        return run.NodeCreate(QStringLiteral("SIRALAMA"), QStringLiteral("mCombo"), QStringLiteral("string"), QString(), {},
                              false, QStringLiteral("none"), false, QString(), QStringLiteral("\"Ada Göre\"|\"Fiyata Göre\""),
                              QVariant(), QStringLiteral("URUN_TANIM|URUN_SFIYAT"));
    }
};

TEST_F(FilterDialog, RowsOpenTheirEditorAndClearingKeepsTheSortCaptions)
{
    TRaporParam run(context());
    run.raporAdi = QStringLiteral("Ürün Listesi");
    run.NodeCreate(QStringLiteral("ÜRÜN ADI"), QStringLiteral("mString"), QStringLiteral("string"), QStringLiteral("URUN_TANIM"),
                   {}, false, QStringLiteral("none"), false, {}, {}, {}, {});
    addSort(run);
    TVtFilter_Form form(context());
    // Fills the dialog without entering a modal loop, so the test can go on and work the form
    // itself.
    form.prepare(run);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Süzgeç"));
    EXPECT_EQ(form.pnlBaslik->text(), QStringLiteral("Ürün Listesi - Filtreler"));
    EXPECT_EQ(form.lvParametreler->headerItem()->text(0), QStringLiteral("Parametre Adı"));
    EXPECT_EQ(form.lvParametreler->headerItem()->text(1), QStringLiteral("Değeri"));

    QStringList opened;
    QStringList sortCaptions;
    // Replaces showing the editor modally, which would wait for a user. It fills in whichever
    // editor was opened and hands back the result of confirm(), which also writes the row.
    form.runEditor = [&](ValueEditor &editor) {
        opened << QString::fromLatin1(editor.metaObject()->className());
        if (auto *text = qobject_cast<TmStringForm *>(&editor))
            text->eDeger1->setText(QStringLiteral("Elma"));
        if (auto *sort = qobject_cast<TmComboForm *>(&editor)) {
            // Emptied on each opening, so the captions compared at the end come from the last one,
            // after the row was cleared.
            sortCaptions.clear();
            for (int i = 0; i < sort->cbKriter->count(); ++i)
                sortCaptions << sort->cbKriter->itemText(i);
            sort->cbKriter->setCurrentIndex(1);
        }
        return editor.confirm();
    };
    form.show();
    form.lvParametreler->setFocus();
    form.lvParametreler->setCurrentItem(form.lvParametreler->topLevelItem(0));
    QTest::keyClick(form.lvParametreler, Qt::Key_Return);
    EXPECT_EQ(form.lvParametreler->topLevelItem(0)->text(1), QStringLiteral("Elma"));
    form.openEditor(1);
    EXPECT_EQ(form.lvParametreler->topLevelItem(1)->text(1), QStringLiteral("Fiyata Göre"));
    EXPECT_EQ(run.rows()[1].fieldDBValue1.toString(), QStringLiteral("URUN_SFIYAT"));

    // The right mouse button clears the focused row only.
    form.lvParametreler->setCurrentItem(form.lvParametreler->topLevelItem(0));
    Q_EMIT form.lvParametreler->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(form.lvParametreler->topLevelItem(0)->text(1).isEmpty());
    EXPECT_TRUE(run.rows()[0].fieldDBValue1.isNull());
    EXPECT_EQ(run.rows()[1].fieldValue1, QStringLiteral("Fiyata Göre"));

    QTest::mouseClick(form.btnTemizle, Qt::LeftButton);
    EXPECT_TRUE(form.lvParametreler->topLevelItem(1)->text(1).isEmpty());
    // A cleared sort row adds no order either, so the report falls back on the order of its own
    // query.
    const FilterConditions none = run.conditions({}, false);
    EXPECT_TRUE(none.where.isEmpty() && none.orderBy.isEmpty());
    form.openEditor(1);
    // The choices live in the second value pair; a clearing that wiped it as well would leave the
    // combo empty here.
    EXPECT_EQ(sortCaptions, (QStringList{QStringLiteral("Ada Göre"), QStringLiteral("Fiyata Göre")}));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("zelvio::reports::TmStringForm"), QStringLiteral("zelvio::reports::TmComboForm"),
                                   QStringLiteral("zelvio::reports::TmComboForm")}));

    // Esc closes.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FilterDialog, GirisShowsTheRowsModallyWithTheListFocused)
{
    TRaporParam run(context());
    run.raporAdi = QStringLiteral("Satışlar");
    addSort(run);
    TVtFilter_Form form(context());
    bool listFocused = false;
    QString header;
    // Giris does not return until the dialog closes, so the checks are queued beforehand. The
    // timer fires inside its event loop, notes the state and clicks the close button; without that
    // click the test would hang.
    QTimer::singleShot(0, &form, [&] {
        // Asking the form and not the application for the focus widget works even when the window
        // is not active.
        listFocused = form.focusWidget() == form.lvParametreler;
        header = form.pnlBaslik->text();
        QTest::mouseClick(form.btnKapat, Qt::LeftButton);
    });
    form.Giris(run);
    EXPECT_TRUE(listFocused);
    EXPECT_EQ(header, QStringLiteral("Satışlar - Filtreler"));
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FilterDialog, ErrorsOfARunAreShownAndTheDialogStaysOpen)
{
    TRaporParam run(context());
    int runs = 0;
    run.raporProcRun = [&] {
        ++runs;
        // The table does not exist, so open() throws inside the report procedure. The dialog has
        // to catch that, report it through the prompter and leave the run button usable.
        datastore::Dataset q(db(), QStringLiteral("q"), QStringLiteral("SELECT * FROM yok_boyle_tablo"));
        run.ParametreImport(q, {});
        q.open();
    };
    TVtFilter_Form form(context());
    form.prepare(run);
    form.show();
    QTest::mouseClick(form.btnCalistir, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(form.isVisible());
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Error);

    // The next try runs the procedure again.
    QTest::mouseClick(form.btnCalistir, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(prompter.shown.size(), 2u);
}

} // namespace
} // namespace zelvio::reports
