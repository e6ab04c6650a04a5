/*
 * Drives the barcode definition window with clicks, typed digits and keys, then compares three
 * places: the widgets, the dataset dm->mqNPlu that the window edits, and the nonplu_setup table
 * read by SQL. The fixture opens the dataset and shows a new window for each test. Rows come in
 * either through the panel, where the save checks apply, or straight through SQL. Messages and
 * questions land in the scripted prompter, which also supplies the answers, so a test sets the
 * answers before the click and clears old messages before counting new ones.
 */
#include "context_test.h"
#include "text_fits.h"
#include "qt_printers.h"

#include "devices/ui/nonplu_form.h"
#include "ui/data_grid.h"
#include "ui/grid_view.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace zelvio::devices {
namespace {

// Tests compare only this beginning of the message, so whatever text follows it may vary.
const QString duplicateMessageStart = QStringLiteral("Benzersiz veri kabul eden alana aynı veri tekrar kaydedilemez!");

// What a user puts into the panel; an empty text leaves that choice alone.
struct Entry {
    QString prefix;
    // Unlike the texts, the numbers have no value for leaving a box alone: fill types them each
    // time, so an omitted one is entered as 0.
    int productLength = 0;
    QString checkDigit;
    QString valueKind;
    int valueLength = 0;
    int decimals = 0;
};

class NonPluFormTest : public test::ContextTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the dataset and the context come from it. The dataset
        // is opened before the window is built on it, and the reload test keeps the same order.
        ContextTest::SetUp();
        nplu().open();
        form = std::make_unique<TNonPlu_Form>(context());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        // The window was built on the fixture's context, so it is destroyed before the base class
        // tears its part down.
        form.reset();
        ContextTest::TearDown();
    }

    datastore::Dataset &nplu() { return *dm->mqNPlu; }

    // Writes the row by SQL, past the window and its save checks, which lets a test store a kind
    // such as EAN-8. The check digit is fixed at 0 and the decimals at 3.
    void addDefinition(const QString &prefix, int productLength, int valueLength, const QString &kind = QStringLiteral("Miktar"),
                       const QString &barcodeKind = QStringLiteral("EAN-13"))
    {
        db().exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, "
                                 "NPLU_FMTURU, NPLU_KONTROL_HANESI, NPLU_ONDALIKBOYUT) "
                                 "values (:NO, :TIP, :P, :F, :TUR, 0, 3)"),
                  {{QStringLiteral("NO"), prefix},
                   {QStringLiteral("TIP"), barcodeKind},
                   {QStringLiteral("P"), productLength},
                   {QStringLiteral("F"), valueLength},
                   {QStringLiteral("TUR"), kind}});
        // The insert went around the dataset, so it has to read again before the grid can show the
        // row.
        nplu().refresh();
    }

    // Chosen the way a user chooses, so that the binding counts it as changed.
    static void choose(QComboBox *box, const QString &text)
    {
        // findText gives -1 for a missing text, and setting that index would silently clear the
        // box. The assertion leaves only this helper; the calling test runs on with the failure
        // recorded.
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the signal is sent by hand.
        Q_EMIT box->activated(i);
    }
    static void type(QSpinBox *box, int value)
    {
        // Selecting first makes the digits replace the old value; otherwise 4 typed into a box
        // holding 5 would be added to it.
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        // Catches a box that refuses or limits the number, for example one whose range or width
        // does not take the 11 used in the save checks.
        ASSERT_EQ(box->value(), value);
    }
    void fill(const Entry &e)
    {
        if (!e.prefix.isEmpty())
            choose(form->NPLU_NO, e.prefix);
        type(form->NPLU_PLUBOYUT, e.productLength);
        if (!e.checkDigit.isEmpty())
            choose(form->NPLU_KONTROL_HANESI, e.checkDigit);
        if (!e.valueKind.isEmpty())
            choose(form->NPLU_FMTURU, e.valueKind);
        type(form->NPLU_FMBOYUT, e.valueLength);
        type(form->NPLU_ONDALIKBOYUT, e.decimals);
    }

    // Counts in the table and not in the dataset, so a row still open for insert is not included.
    int definitionCount() { return scalar(QStringLiteral("select count(*) from nonplu_setup")).toInt(); }
    // A column name cannot be bound as a parameter, so it is joined into the statement, while the
    // prefix is bound.
    QVariant column(const QString &prefix, const QString &name)
    {
        // Column names come from the test's own fixed texts.
        return scalar(QStringLiteral("select ") + name + QStringLiteral(" from nonplu_setup where NPLU_NO = :NO"),
                      {{QStringLiteral("NO"), prefix}});
    }

    // Leaves out btnDuzelt and btnSil, since their state while browsing depends on whether there
    // is a row; the tests check those two themselves.
    void expectBrowsing()
    {
        EXPECT_FALSE(nplu().isEditing());
        EXPECT_TRUE(form->btnEkle->isEnabled());
        EXPECT_TRUE(form->btnKapat->isEnabled());
        EXPECT_FALSE(form->PanelData->isEnabled());
        // isHidden asks for the button's own hidden flag. isVisible would also be false whenever
        // the window itself is not on screen.
        EXPECT_TRUE(form->btnKaydet->isHidden());
        EXPECT_TRUE(form->btnVazgec->isHidden());
    }
    void expectEditing()
    {
        EXPECT_TRUE(nplu().isEditing());
        for (const QPushButton *b : {form->btnEkle, form->btnDuzelt, form->btnSil, form->btnKapat})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_TRUE(form->PanelData->isEnabled());
        EXPECT_TRUE(form->btnKaydet->isEnabled());
        EXPECT_FALSE(form->btnKaydet->isHidden());
        EXPECT_FALSE(form->btnVazgec->isHidden());
    }

    // Held by pointer so that a test can destroy the window and build another one in the middle.
    std::unique_ptr<TNonPlu_Form> form;
};

TEST_F(NonPluFormTest, TheWindowShowsTheDefinitionsInItsOwnWords)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("NPlu Barkod Tanımları"));
    const QAbstractItemModel *model = form->gridNPlu->sourceModel();
    const QStringList captions = {QStringLiteral("Ean Tipi"),        QStringLiteral("İşaret Kodu"),
                                  QStringLiteral("Plu Uzunluk"),     QStringLiteral("Fiyat / Miktar Uzn."),
                                  QStringLiteral("Fiyat / Miktar"),  QStringLiteral("Kontrol Hanesi"),
                                  QStringLiteral("Ondalık Uzunluk")};
    // The one extra column is NPLU_STATUS, which is in the model but hidden from the user. The
    // loop below relies on the seven captioned columns coming first and in this order.
    ASSERT_EQ(model->columnCount(), captions.size() + 1);
    for (int c = 0; c < captions.size(); ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), captions[c]);
        EXPECT_FALSE(form->gridNPlu->isColumnHidden(c));
    }
    EXPECT_TRUE(form->gridNPlu->isColumnHidden(form->gridNPlu->columnOf(QStringLiteral("NPLU_STATUS"))));
    EXPECT_EQ(form->gridNPlu->emptyText(), QStringLiteral("<Kayıt yok !>"));
    EXPECT_EQ(model->rowCount(), 0);

    const auto items = [](const QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    EXPECT_EQ(items(form->NPLU_NO), (QStringList{"20", "21", "22", "23", "24", "25", "26", "27", "28", "29"}));
    EXPECT_EQ(items(form->NPLU_KONTROL_HANESI), (QStringList{QStringLiteral("00 - Hayır"), QStringLiteral("01 - Evet")}));
    EXPECT_EQ(items(form->NPLU_FMTURU), (QStringList{QStringLiteral("Miktar"), QStringLiteral("Fiyat")}));
}

TEST_F(NonPluFormTest, SaveChecksRunInOrderAndKeepTheRowOpen)
{
    const QString noPrefix = QStringLiteral("İşaret kodu seçmelisiniz.");
    const QString zero = QStringLiteral("PLU veya Fiyat/Miktar uzunluğu 0 olamaz.");
    const QString sum = QStringLiteral("PLU ve Fiyat/Miktar uzunluk toplamı en fazla 10 olabilir");
    // Several rows break more than one rule to fix the order of the checks: 0 and 11 exceed the
    // sum limit as well, yet the zero is reported. With 6 and 5 both lengths are valid and only
    // the sum of 11 fails. For a sum error the focus goes to the product length.
    const struct {
        Entry entry;
        QString message;
        QString focused; // the box the user is sent back to
    } cases[] = {
        {{QString(), 5, {}, {}, 5, 3}, noPrefix, "NPLU_NO"},
        {{QString(), 0, {}, {}, 0, 3}, noPrefix, "NPLU_NO"}, // the prefix comes first
        {{"27", 0, {}, {}, 5, 3}, zero, "NPLU_PLUBOYUT"},
        {{"27", 5, {}, {}, 0, 3}, zero, "NPLU_FMBOYUT"},
        {{"27", 0, {}, {}, 11, 3}, zero, "NPLU_PLUBOYUT"}, // zero before the sum
        {{"27", 6, {}, {}, 5, 3}, sum, "NPLU_PLUBOYUT"},
        {{"27", 9, {}, {}, 9, 3}, sum, "NPLU_PLUBOYUT"},
    };
    // Focus is only reported inside an active window.
    form->activateWindow();
    // Activation is asynchronous, so the focus checks below have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " P=" + std::to_string(c.entry.productLength) +
                     " F=" + std::to_string(c.entry.valueLength));
        // Each case opens its own insert and cancels it at the end, so no entry carries over and
        // the table stays empty throughout the loop.
        form->btnEkle->click();
        fill(c.entry);
        prompter.clear();
        form->btnKaydet->click();
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Error);
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_EQ(nplu().state(), datastore::Dataset::State::Insert);
        expectEditing();
        // Looks the box up by its object name, which is the same as the column name.
        EXPECT_TRUE(form->findChild<QWidget *>(c.focused)->hasFocus());
        EXPECT_EQ(definitionCount(), 0);
        form->btnVazgec->click();
    }

    // The largest layout the checks allow is accepted.
    form->btnEkle->click();
    // The check digit text is left empty, so fill does not touch that box and the save has to
    // supply its value.
    fill({"27", 5, {}, QStringLiteral("Miktar"), 5, 3});
    prompter.clear();
    form->btnKaydet->click();
    EXPECT_TRUE(prompter.shown.empty()) << prompter.last().toStdString();
    EXPECT_EQ(definitionCount(), 1);
    // An unchosen check-digit box means the scale prints none.
    EXPECT_EQ(column("27", "NPLU_KONTROL_HANESI"), QVariant(0));
    expectBrowsing();
}

TEST_F(NonPluFormTest, ASavedDefinitionIsStoredAsEan13AndReloads)
{
    form->btnEkle->click();
    // Each value differs from what addDefinition would write by default, apart from the product
    // length, so a column that was not saved shows up.
    fill({"27", 5, QStringLiteral("01 - Evet"), QStringLiteral("Fiyat"), 4, 2});
    form->btnKaydet->click();
    ASSERT_TRUE(prompter.shown.empty()) << prompter.last().toStdString();
    expectBrowsing();

    EXPECT_EQ(column("27", "NPLU_BARKODTIP"), QVariant("EAN-13"));
    EXPECT_EQ(column("27", "NPLU_PLUBOYUT").toInt(), 5);
    EXPECT_EQ(column("27", "NPLU_KONTROL_HANESI").toInt(), 1);
    EXPECT_EQ(column("27", "NPLU_FMTURU"), QVariant("Fiyat"));
    EXPECT_EQ(column("27", "NPLU_FMBOYUT").toInt(), 4);
    EXPECT_EQ(column("27", "NPLU_ONDALIKBOYUT").toInt(), 2);

    // A fresh window on a freshly read query shows what the database holds.
    form.reset();
    // Closing and reopening makes the dataset read the table again, so the values below cannot be
    // left over from the edit.
    nplu().close();
    nplu().open();
    form = std::make_unique<TNonPlu_Form>(context());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_EQ(form->gridNPlu->sourceModel()->rowCount(), 1);
    EXPECT_EQ(form->gridNPlu->sourceModel()->index(0, 0).data().toString(), QStringLiteral("EAN-13"));
    // No row is selected here: the new window has to load the first one into its panel by itself.
    EXPECT_EQ(form->NPLU_NO->currentText(), QStringLiteral("27"));
    EXPECT_EQ(form->NPLU_PLUBOYUT->value(), 5);
    EXPECT_EQ(form->NPLU_KONTROL_HANESI->currentText(), QStringLiteral("01 - Evet"));
    EXPECT_EQ(form->NPLU_FMTURU->currentText(), QStringLiteral("Fiyat"));
    EXPECT_EQ(form->NPLU_FMBOYUT->value(), 4);
    EXPECT_EQ(form->NPLU_ONDALIKBOYUT->value(), 2);
}

TEST_F(NonPluFormTest, EditingWritesWhatChangedAndRestampsTheBarcodeKind)
{
    // The kind is stored as EAN-8 by SQL, so the EAN-13 found at the end must come from the save.
    // Only the value length is typed, from 5 to 4, and the other columns must keep their stored
    // values.
    addDefinition("27", 5, 5, QStringLiteral("Miktar"), QStringLiteral("EAN-8"));
    // The row was added behind the window, so it is loaded into the panel before the edit starts.
    form->showCurrentRow();
    form->btnDuzelt->click();
    expectEditing();
    type(form->NPLU_FMBOYUT, 4);
    form->btnKaydet->click();
    ASSERT_TRUE(prompter.shown.empty()) << prompter.last().toStdString();
    expectBrowsing();
    EXPECT_EQ(column("27", "NPLU_FMBOYUT").toInt(), 4);
    EXPECT_EQ(column("27", "NPLU_PLUBOYUT").toInt(), 5);
    EXPECT_EQ(column("27", "NPLU_FMTURU"), QVariant("Miktar"));
    EXPECT_EQ(column("27", "NPLU_ONDALIKBOYUT").toInt(), 3);
    EXPECT_EQ(column("27", "NPLU_BARKODTIP"), QVariant("EAN-13"));
}

TEST_F(NonPluFormTest, ADuplicatePrefixIsReportedByTheDataModuleAndTheRowStaysOpen)
{
    addDefinition("27", 5, 5);
    form->btnEkle->click();
    // Lengths 4 and 6 add up to 10 and pass the window's own checks, so the refusal comes from the
    // database alone.
    fill({"27", 4, {}, QStringLiteral("Fiyat"), 6, 3});
    form->btnKaydet->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.last().startsWith(duplicateMessageStart)) << prompter.last().toStdString();
    // 1062 is MySQL's number for a duplicate key.
    EXPECT_EQ(dm->lastErrorNumber(), 1062);
    EXPECT_EQ(nplu().state(), datastore::Dataset::State::Insert);
    expectEditing();
    EXPECT_EQ(definitionCount(), 1);
    // Still the 5 of the first row, not the 4 just typed: the refused insert left the stored row
    // as it was.
    EXPECT_EQ(column("27", "NPLU_PLUBOYUT").toInt(), 5);

    // The user picks another prefix and saves the same row.
    choose(form->NPLU_NO, "28");
    prompter.clear();
    form->btnKaydet->click();
    EXPECT_TRUE(prompter.shown.empty()) << prompter.last().toStdString();
    expectBrowsing();
    // The kind was chosen before the refused save, so finding it here shows that the open row kept
    // its entries.
    EXPECT_EQ(column("28", "NPLU_FMTURU"), QVariant("Fiyat"));
    EXPECT_EQ(definitionCount(), 2);
}

// The column captions are shown whole at the grid's default widths.
TEST_F(NonPluFormTest, TheGridsCaptionsAreShownWhole)
{
    addDefinition("27", 5, 5);
    for (const QSize &screen : test::tillScreens()) {
        // The current size enters the minimum, so the window only ever shrinks from one screen to
        // the next and is not enlarged again for a bigger one.
        form->resize(std::min(form->width(), screen.width()), std::min(form->height(), screen.height()));
        // Lets the pending resize and layout events run before the header is measured.
        QApplication::processEvents();
        EXPECT_TRUE(test::headerShowsAll(form->gridNPlu->view()->horizontalHeader()));
    }
}

TEST_F(NonPluFormTest, DeleteAsksAndDeletesOnlyOnYes)
{
    addDefinition("27", 5, 5);
    addDefinition("28", 6, 4);
    // Rows count from 0, so this selects 28. Deleting the second row shows that the selected one
    // goes and not simply the first.
    form->gridNPlu->setCurrentRow(1);
    ASSERT_EQ(form->NPLU_NO->currentText(), QStringLiteral("28"));

    // The answer has to be in place before the click, because the question is asked while the
    // click is being handled.
    prompter.answers = {false};
    form->btnSil->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Question);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Seçilen NPlu tanımı silinecek onaylıyor musunuz?"));
    EXPECT_EQ(definitionCount(), 2);

    prompter.answers = {true};
    form->btnSil->click();
    EXPECT_EQ(definitionCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select NPLU_NO from nonplu_setup")), QVariant("27"));
    EXPECT_EQ(form->gridNPlu->sourceModel()->rowCount(), 1);
    // After the delete the panel must move on to the remaining row instead of keeping the values
    // of 28.
    EXPECT_EQ(form->NPLU_NO->currentText(), QStringLiteral("27"));

    // With the last row gone the panel is empty and there is nothing left to edit or delete.
    prompter.answers = {true};
    form->btnSil->click();
    EXPECT_EQ(definitionCount(), 0);
    EXPECT_EQ(form->NPLU_NO->currentIndex(), -1);
    EXPECT_EQ(form->NPLU_PLUBOYUT->value(), 0);
    EXPECT_EQ(form->NPLU_FMTURU->currentIndex(), -1);
    EXPECT_FALSE(form->btnDuzelt->isEnabled());
    EXPECT_FALSE(form->btnSil->isEnabled());
    EXPECT_EQ(prompter.shown.size(), 3u); // one question per click
}

TEST_F(NonPluFormTest, ClosingTheWindowDropsAnOpenEdit)
{
    addDefinition("27", 5, 5);
    // The handlers are called through member pointers, so one body covers leaving both a new row
    // and an edit of the stored one.
    const struct {
        const char *what;
        void (TNonPlu_Form::*start)();
    } cases[] = {{"insert", &TNonPlu_Form::btnEkleClick}, {"edit", &TNonPlu_Form::btnDuzeltClick}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The previous pass closed the window, so it is shown again before the next one starts.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        (form.get()->*c.start)();
        // Lengths 3 and 3 would pass the save checks. The stored 5 below therefore proves that
        // closing does not save, and the empty prompter that it does not ask either.
        fill({"27", 3, {}, QStringLiteral("Fiyat"), 3, 1});
        form->close();
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(nplu().isEditing());
        EXPECT_EQ(definitionCount(), 1);
        EXPECT_EQ(column("27", "NPLU_PLUBOYUT").toInt(), 5);
        // The panel shows the stored row again, not the abandoned values.
        EXPECT_EQ(form->NPLU_PLUBOYUT->value(), 5);
        EXPECT_TRUE(prompter.shown.empty());
    }
}

TEST_F(NonPluFormTest, ModesFollowBrowsingAndEditing)
{
    // No rows: only adding and closing make sense.
    expectBrowsing();
    EXPECT_FALSE(form->btnDuzelt->isEnabled());
    EXPECT_FALSE(form->btnSil->isEnabled());

    form->btnEkle->click();
    expectEditing();
    form->btnVazgec->click();
    expectBrowsing();

    addDefinition("27", 5, 5);
    addDefinition("28", 6, 4, QStringLiteral("Fiyat"));
    // Nothing was clicked since the rows were added: the refresh in addDefinition alone must bring
    // these buttons to life.
    EXPECT_TRUE(form->btnDuzelt->isEnabled());
    EXPECT_TRUE(form->btnSil->isEnabled());

    // Moving in the grid loads the focused row.
    form->gridNPlu->setCurrentRow(1);
    EXPECT_EQ(form->NPLU_NO->currentText(), QStringLiteral("28"));
    EXPECT_EQ(form->NPLU_PLUBOYUT->value(), 6);
    EXPECT_EQ(form->NPLU_FMTURU->currentText(), QStringLiteral("Fiyat"));
    EXPECT_EQ(form->NPLU_KONTROL_HANESI->currentText(), QStringLiteral("00 - Hayır"));

    form->btnDuzelt->click();
    expectEditing();
    // The grid holds still while a row is edited.
    form->gridNPlu->setCurrentRow(0);
    // recNo counts from 0, so 1 is still the row of 28 although the grid was told to go to row 0.
    EXPECT_EQ(nplu().recNo(), 1);
    EXPECT_EQ(form->NPLU_NO->currentText(), QStringLiteral("28"));
    form->btnVazgec->click();
    expectBrowsing();
}

TEST_F(NonPluFormTest, TheKeyboardDrivesTheWindow)
{
    addDefinition("27", 5, 5);
    form->showCurrentRow();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->gridNPlu->setFocus();

    // Ins adds, Esc drops the new row but keeps the window.
    QTest::keyClick(form->gridNPlu->view(), Qt::Key_Insert);
    EXPECT_EQ(nplu().state(), datastore::Dataset::State::Insert);
    EXPECT_TRUE(form->NPLU_NO->hasFocus());
    // The key goes to the prefix box and not to the window, so this also covers Escape pressed
    // inside an input field.
    QTest::keyClick(form->NPLU_NO, Qt::Key_Escape);
    expectBrowsing();
    EXPECT_TRUE(form->isVisible());

    // Enter on the grid edits; Enter in a length box saves.
    form->gridNPlu->setFocus();
    QTest::keyClick(form->gridNPlu->view(), Qt::Key_Return);
    // The steps below type into the panel and save, which makes no sense without an open edit, so
    // the test stops here if Enter did not start one.
    ASSERT_EQ(nplu().state(), datastore::Dataset::State::Edit);
    form->NPLU_PLUBOYUT->setFocus();
    type(form->NPLU_PLUBOYUT, 4);
    QTest::keyClick(form->NPLU_PLUBOYUT, Qt::Key_Return);
    expectBrowsing();
    EXPECT_EQ(column("27", "NPLU_PLUBOYUT").toInt(), 4);

    // Del on the grid asks before deleting.
    prompter.answers = {false};
    // The focus was last in the length box, so it is put back on the grid before the key is sent.
    form->gridNPlu->setFocus();
    QTest::keyClick(form->gridNPlu->view(), Qt::Key_Delete);
    EXPECT_EQ(prompter.last(), QStringLiteral("Seçilen NPlu tanımı silinecek onaylıyor musunuz?"));
    EXPECT_EQ(definitionCount(), 1);
}

TEST_F(NonPluFormTest, ClickingIntoALengthBoxSelectsItsDigits)
{
    addDefinition("27", 5, 5);
    form->showCurrentRow();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->btnDuzelt->click();
    for (QSpinBox *box : {form->NPLU_PLUBOYUT, form->NPLU_FMBOYUT, form->NPLU_ONDALIKBOYUT}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Moves the focus out of the length boxes first, so that the click itself is what brings
        // it in.
        form->NPLU_NO->setFocus();
        auto *edit = box->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        // The click goes to the line edit inside the spin box, close to its left edge and at half
        // height, away from the arrow buttons.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, edit->height() / 2));
        // The digits are selected once the click has been handled, from the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !edit->selectedText().isEmpty(); }, 2000));
        EXPECT_TRUE(box->hasFocus());
        // Comparing with the whole text rules out a selection of only some of the digits.
        EXPECT_EQ(edit->selectedText(), box->text());
    }
}

} // namespace
} // namespace zelvio::devices
