/*
 * Works the bulk price change the way a user does, with clicks and keys on the real windows. Four
 * products of two brands are listed and can be narrowed by a filter; a raise or reduction button
 * then opens the change dialog, asks for confirmation, writes the prices and reads the list again.
 * Because each dialog blocks its caller, the helpers arm a handler before the click that opens it.
 * Snapshots of the whole product table show that nothing else was changed, and a model checker
 * watches the list throughout.
 */
#include "context_test.h"
#include "modal_window.h"
#include "model_checker.h"
#include "qt_printers.h"

#include "backoffice/price_input.h"
#include "backoffice/ui/fiyat_guncelle_form.h"
#include "backoffice/ui/yeni_fiyat_form.h"
#include "reports/ui/m_list_link_form.h"
#include "reports/ui/vt_filter_form.h"
#include "ui/keyset_model.h"
#include "ui/keyset_view.h"
#include "util/fixed_point.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <map>

namespace zelvio::backoffice {
namespace {

using util::Money;

class FiyatGuncelleFormTest : public test::ContextTest {
protected:
    // The products are inserted before start, which loads the list. The checker is attached
    // between the two, so it sees the first load as well.
    void SetUp() override
    {
        ContextTest::SetUp();
        testContext().logIn(QStringLiteral("ayşe"));
        db().exec(QStringLiteral("insert into markalar (MARKA_ADI) values ('BAHÇE'), ('DAĞ')"));
        elma = add("101", "ELMA", "BAHÇE", "20");
        armut = add("102", "ARMUT", "DAĞ", "19.99");
        incir = add("103", "İNCİR", "BAHÇE", "0"); // no sale price: keeps none
        ayva = add("104", "AYVA", "BAHÇE", "7.5");
        form = std::make_unique<TFiyatGuncelle_Form>(context());
        checker = std::make_unique<test::ModelChecker>(form->model);
        form->start();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        // The checker is still null if the set-up stopped early. Its findings are read here, after
        // the test body, so a fault in any reload during the test is reported.
        if (checker) {
            EXPECT_TRUE(checker->failures().isEmpty()) << checker->failures().join(u'\n').toStdString();
        }
        // The checker was built on the form's model, so it goes before the form.
        checker.reset();
        form.reset();
        ContextTest::TearDown();
    }

    // Inserts a product and returns its new URUN_ID. Name and brand pass through fromUtf8 because
    // they contain Turkish letters; fields not given as parameters are the same for each product.
    int add(const char *barcode, const char *name, const char *brand, const char *price)
    {
        return int(db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, BARKOD_TIP, URUN_TANIM, URUN_BIRIM, URUN_MARKA, "
                                            "URUN_MIKTAR, URUN_ALISFIYAT, URUN_SATISFIYAT, URUN_KDV) "
                                            "values (:B, 'EAN-13', :T, 'ADET', :M, 12, 1.5, :S, 18)"),
                             {{QStringLiteral("B"), QString::fromUtf8(barcode)},
                              {QStringLiteral("T"), QString::fromUtf8(name)},
                              {QStringLiteral("M"), QString::fromUtf8(brand)},
                              {QStringLiteral("S"), QString::fromLatin1(price)}})
                       .insertId);
    }
    // Every column of every product as the server holds it.
    std::map<int, std::map<QString, QString>> snapshot()
    {
        std::map<int, std::map<QString, QString>> rows;
        const datastore::ResultSet r = db().query(QStringLiteral("select * from urunler"));
        const std::size_t id = std::size_t(r.fieldIndex(QStringLiteral("URUN_ID")));
        for (const datastore::Row &row : r.rows) {
            // Keyed by product id and then by column name, with values as text. A test can thus
            // change single cells of an earlier snapshot to the expected values and compare the
            // whole table at once.
            for (std::size_t i = 0; i < row.size(); ++i)
                rows[row[id].toInt()][r.fields[i].name] = row[i].toString();
        }
        return rows;
    }
    Money price(int id)
    {
        return Money::fromVariant(scalar(QStringLiteral("select URUN_SATISFIYAT from urunler where URUN_ID = :I"),
                                         {{QStringLiteral("I"), id}}));
    }
    // Collects the display text of one column in list order, so prices appear as the user sees
    // them, such as 23,00 for 23.
    QStringList shown(const QString &field)
    {
        QStringList cells;
        const int column = form->model->columnOf(field);
        for (int r = 0; r < form->model->rowCount(); ++r)
            cells << form->model->index(r, column).data().toString();
        return cells;
    }
    // "Filtrele" with one brand chosen in the brand row, as the user does it: the row's list editor,
    // the brand moved across, "Çalıştır", then the filter dialog closed.
    void filterByBrand(const QString &brand)
    {
        // This only arms the handler; the dialog opens with the click at the end, which returns
        // once the handler has rejected it.
        test::whenModal<reports::TVtFilter_Form>([brand](reports::TVtFilter_Form &filter) {
            EXPECT_EQ(filter.pnlBaslik->text(), QStringLiteral(u"Fiyat Güncelle - Filtreler"));
            // Takes the place of running the row's editor as a dialog: the editor is worked
            // directly and confirmed. It returns false, as for a cancelled editor, if the row has
            // another kind of editor or the brand is not offered.
            filter.runEditor = [brand](reports::ValueEditor &editor) {
                auto *list = qobject_cast<reports::TmListLinkForm *>(&editor);
                if (!list)
                    return false;
                const QList<QListWidgetItem *> found = list->lbSecenekler->findItems(brand, Qt::MatchExactly);
                if (found.isEmpty())
                    return false;
                list->lbSecenekler->setCurrentItem(found.first());
                QTest::mouseClick(list->btnEkle, Qt::LeftButton);
                return editor.confirm();
            };
            // The brand row is found by its caption, so the helper does not depend on the order of
            // the filter rows.
            for (int row = 0; row < filter.lvParametreler->topLevelItemCount(); ++row) {
                if (filter.lvParametreler->topLevelItem(row)->text(0) == QStringLiteral(u"ÜRÜN MARKASI"))
                    filter.openEditor(row);
            }
            QTest::mouseClick(filter.btnCalistir, Qt::LeftButton);
            // Running the filter leaves the dialog open, so it is closed separately.
            filter.reject();
        });
        QTest::mouseClick(form->btnFiltrele, Qt::LeftButton);
    }
    // The change dialog typed into from the keyboard: percentage, Tab, amount, Enter.
    void typeChange(const QString &percent, const QString &amount)
    {
        // Nothing is typed yet: the handler waits for the next click on a raise or reduction
        // button. It holds copies of both texts because it runs after this helper has returned.
        test::whenModal<TYeniFiyat_Form>([percent, amount](TYeniFiyat_Form &dialog) {
            EXPECT_EQ(dialog.focusWidget(), dialog.ORAN);
            QTest::keyClicks(dialog.ORAN, percent);
            QTest::keyClick(dialog.ORAN, Qt::Key_Tab);
            EXPECT_EQ(dialog.focusWidget(), dialog.TUTAR);
            QTest::keyClicks(dialog.TUTAR, amount);
            QTest::keyClick(dialog.TUTAR, Qt::Key_Return);
        });
    }

    int elma = 0, armut = 0, incir = 0, ayva = 0;
    std::unique_ptr<TFiyatGuncelle_Form> form;
    std::unique_ptr<test::ModelChecker> checker;
};

TEST_F(FiyatGuncelleFormTest, ABrandFilteredRaiseChangesOnlyThatBrandsPrices)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Zelvio"));
    EXPECT_EQ(form->pcSayfa->tabText(0), QStringLiteral(u"FİYAT GÜNCELLE"));
    QStringList headers;
    for (int c = 0; c < form->model->columnCount(); ++c)
        headers << form->model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"URUN_ID", "ÜRÜN BARKOD", "ÜRÜN TANIM", "ÜRÜN BİRİM", "KDV", "RAF NO", "ÖZEL KOD",
                                    "ALIŞ FİYATI", "SATIŞ FİYATI", "MEVCUT STOK", "URUN_DURUM"}));
    EXPECT_EQ(shown(QStringLiteral("URUN_BARKOD")), (QStringList{"101", "102", "103", "104"}));

    filterByBrand(QStringLiteral(u"BAHÇE"));
    EXPECT_EQ(shown(QStringLiteral("URUN_BARKOD")), (QStringList{"101", "103", "104"}));

    // Taken after filtering and before the change, so any difference found later comes from the
    // price update.
    auto before = snapshot();
    // The Yes is queued before the click, since the question is asked while the click is still
    // being handled.
    prompter.answers.push_back(true);
    // The percentage is applied first and the amount added after it: 20 becomes 22 and then 23,
    // and 7.50 becomes 8.25 and then 9.25. A product at zero stays at zero and does not become 1.
    typeChange(QStringLiteral("10"), QStringLiteral("1"));
    QTest::mouseClick(form->btnZamYap, Qt::LeftButton);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Question);
    // No is the default answer, so a careless Enter does not change a whole list of prices.
    EXPECT_TRUE(prompter.shown[0].defaultNo);
    EXPECT_EQ(prompter.shown[0].text,
              QStringLiteral(u"Listelenen 3 ürünün satış fiyatına zam yapılacak:\n101 ELMA: 20,00 → 23,00\n"
                             u"103 İNCİR: 0,00 → 0,00\n104 AYVA: 7,50 → 9,25\n\nFiyatlar değiştirilsin mi?"));

    // Only the brand's sale prices changed; every other column and product is as it was.
    before[elma][QStringLiteral("URUN_SATISFIYAT")] = QStringLiteral("23");
    before[ayva][QStringLiteral("URUN_SATISFIYAT")] = QStringLiteral("9.25");
    EXPECT_EQ(snapshot(), before);
    // The list is read again, still filtered.
    EXPECT_EQ(shown(QStringLiteral("URUN_SATISFIYAT")), (QStringList{"23,00", "0,00", "9,25"}));

    // Opened again, the list is the whole catalogue.
    form->hide();
    test::whenModal<TFiyatGuncelle_Form>([this](TFiyatGuncelle_Form &window) {
        EXPECT_EQ(shown(QStringLiteral("URUN_BARKOD")), (QStringList{"101", "102", "103", "104"}));
        // Closing the window lets Giris return; without it the test would hang.
        QTest::mouseClick(window.btnKapat, Qt::LeftButton);
    });
    form->Giris();
}

TEST_F(FiyatGuncelleFormTest, AListChangedByAnotherTillMeanwhileIsSaidAndReadAgainWithNothingWritten)
{
    filterByBrand(QStringLiteral(u"BAHÇE"));
    // A second session on the same database plays the other till, so its insert happens outside
    // the form's own connection.
    datastore::TDM &till = openSecondSession();
    const auto before = snapshot();
    // While the question stands, another till adds a product of the brand.
    prompter.whileShown = [&](const test::ScriptedPrompter::Shown &box) {
        // Only the question triggers the insert. The message that follows is shown through the
        // same prompter and would otherwise add the product a second time.
        if (box.kind == test::ScriptedPrompter::Shown::Question)
            till.MyCon.exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_MARKA, URUN_SATISFIYAT) "
                                           "values ('105', 'KİRAZ', 'BAHÇE', 40)"));
    };
    // The user agrees to the change, and still nothing may be written, because the list confirmed
    // no longer matches the one on the server.
    prompter.answers.push_back(true);
    typeChange(QStringLiteral("10"), QString());
    QTest::mouseClick(form->btnIndirimYap, Qt::LeftButton);
    EXPECT_EQ(prompter.last(), QString::fromUtf16(kPriceListChangedMessage));
    auto after = snapshot();
    // Takes the other till's product out of the new snapshot, so what remains can be compared
    // directly with the state before.
    after.erase(int(scalar(QStringLiteral("select URUN_ID from urunler where URUN_BARKOD = '105'")).toInt()));
    EXPECT_EQ(after, before);
    EXPECT_EQ(shown(QStringLiteral("URUN_BARKOD")), (QStringList{"101", "103", "104", "105"}));

    // A reduction that would take a price below zero is refused as a whole.
    prompter.whileShown = {};
    prompter.clear();
    prompter.answers.push_back(true);
    // Taking 8 from AYVA's 7.50 would leave -0.50. ELMA would only fall from 20 to 12, yet it must
    // keep its price too, as the change is made for the whole list or not at all.
    typeChange(QString(), QStringLiteral("8"));
    QTest::mouseClick(form->btnIndirimYap, Qt::LeftButton);
    EXPECT_EQ(prompter.last(), QString::fromUtf16(kPriceBelowZeroMessage));
    EXPECT_EQ(price(elma), Money::parseDb(u"20"));
    EXPECT_EQ(price(ayva), Money::parseDb(u"7.5"));
}

TEST_F(FiyatGuncelleFormTest, TheChangeDialogSaysWhatIsWrongAndKeepsTheCursorInThatBox)
{
    // One dialog serves all the cases, so the emptiness checks below also prove that each Giris
    // clears what was typed before.
    TYeniFiyat_Form dialog(context());
    struct Case {
        const char *kind, *percent, *amount;
        const char16_t *message;
        bool inAmount; // the cursor ends in TUTAR
    };
    // Each row breaks one rule. A reduction of 150 percent is over the whole price, while a raise
    // of 2500 is accepted further down. The dot in 1.50 is not read as a decimal sign; 1.000,25
    // below shows it grouping thousands. 0,125 has a third decimal place. With both boxes empty
    // the cursor goes to ORAN.
    const Case cases[] = {
        {"indirim", "150", "", kPricePercentMessage, false},
        {"zam", "10,5", "", kPriceWholePercentMessage, false},
        {"zam", "", "1.50", kPriceAmountMessage, true},
        {"zam", "5", "0,125", kPriceAmountPlacesMessage, true},
        {"indirim", "", "-2", kPriceNegativeInputMessage, true},
        {"zam", "", "", kPriceNothingMessage, false},
    };
    for (const Case &c : cases) {
        // Names the inputs in a failure report, as the rows share the same checks.
        SCOPED_TRACE(c.percent + std::string(" / ") + c.amount);
        prompter.clear();
        test::whenModal<TYeniFiyat_Form>([&](TYeniFiyat_Form &d) {
            EXPECT_TRUE(d.ORAN->text().isEmpty());
            EXPECT_TRUE(d.TUTAR->text().isEmpty());
            QTest::keyClicks(d.ORAN, QString::fromUtf8(c.percent));
            QTest::keyClick(d.ORAN, Qt::Key_Tab);
            QTest::keyClicks(d.TUTAR, QString::fromUtf8(c.amount));
            QTest::keyClick(d.TUTAR, Qt::Key_Return);
            // Enter with a wrong value must leave the dialog open, with exactly one message and
            // the cursor in the box at fault.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf16(c.message)});
            EXPECT_EQ(d.focusWidget(), c.inAmount ? d.TUTAR : d.ORAN);
            // The dialog is still open after the refusal, so Escape is needed for Giris to return,
            // and it returns false.
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        EXPECT_FALSE(dialog.Giris(QString::fromLatin1(c.kind)));
    }

    // The titles and sign follow the kind; the percentage is shown grouped once left.
    prompter.clear();
    test::whenModal<TYeniFiyat_Form>([](TYeniFiyat_Form &d) {
        EXPECT_EQ(d.pcSayfa->tabText(0), QStringLiteral(u"YENİ FİYAT"));
        EXPECT_EQ(d.pnlOran->title(), QStringLiteral(u"FİYATLARA İNDİRİM YAP :"));
        EXPECT_EQ(d.pnlTutar->title(), QStringLiteral(u"FİYATLARA İNDİRİM YAP :"));
        EXPECT_EQ(d.lblOran->text(), QStringLiteral("%"));
        EXPECT_EQ(d.lblTutar->text(), QStringLiteral("-"));
        QTest::keyClicks(d.ORAN, QStringLiteral("100"));
        // Enter in the percentage box is enough to accept, with the amount left empty. A reduction
        // of exactly 100 percent is still allowed.
        QTest::keyClick(d.ORAN, Qt::Key_Return);
    });
    ASSERT_TRUE(dialog.Giris(QStringLiteral("indirim")));
    // The result is read from the dialog after it has closed; an empty amount comes back as zero.
    EXPECT_EQ(dialog.change().direction, PriceDirection::Reduce);
    EXPECT_EQ(dialog.change().percent, 100);
    EXPECT_TRUE(dialog.change().amount.isZero());
    test::whenModal<TYeniFiyat_Form>([](TYeniFiyat_Form &d) {
        EXPECT_EQ(d.pnlOran->title(), QStringLiteral(u"FİYATLARA ZAM YAP :"));
        EXPECT_EQ(d.lblTutar->text(), QStringLiteral("+"));
        QTest::keyClicks(d.ORAN, QStringLiteral("2500"));
        QTest::keyClick(d.ORAN, Qt::Key_Tab);
        // Leaving the box turns 2500 into 2.500. The value read back below is still 2500, so the
        // grouping dot is understood again on accepting.
        EXPECT_EQ(d.ORAN->text(), QStringLiteral("2.500"));
        QTest::keyClicks(d.TUTAR, QStringLiteral("1.000,25"));
        QTest::keyClick(d.TUTAR, Qt::Key_Return);
    });
    ASSERT_TRUE(dialog.Giris(QStringLiteral("zam")));
    EXPECT_EQ(dialog.change().percent, 2500);
    // The typed 1.000,25 has a grouping dot and a decimal comma; parseDb takes the database form
    // with a decimal point, and both mean the same amount.
    EXPECT_EQ(dialog.change().amount, Money::parseDb(u"1000.25"));
}

} // namespace
} // namespace zelvio::backoffice
