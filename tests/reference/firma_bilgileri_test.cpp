/*
 * Tests the window that edits the shop's own details, kept in a database row and edited through
 * the dataset `dm->mqFirma`. The fixture seeds a name and a city and fills the boxes with
 * `ResetForm`. Most tests then go through `openAnd`, which types and clicks while the window is
 * open, and afterwards compare the boxes, the row and the dataset's editing state.
 */
#include "context_test.h"
#include "../users/key_typing.h"

#include "datastore/errors.h"
#include "reference/ui/firma_bilgileri.h"
#include "text_fits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace zelvio::reference {
namespace {

class FirmaBilgileriTest : public test::ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        db().exec(QStringLiteral("update firma_bilgileri set FIRMA_ADI = 'DENİZ MARKET', SEHIR = 'İZMİR'"));
        form = std::make_unique<TFirma_Bilgileri>(context());
        // The boxes are filled here without opening the window, which is all the first test needs.
        form->ResetForm();
    }
    void TearDown() override
    {
        form.reset();
        ContextTest::TearDown();
    }
    // Opens the window; `whileOpen` runs once it shows.
    void openAnd(const std::function<void()> &whileOpen)
    {
        // Queued first because `Giris()` returns only after the window closes. `whileOpen`
        // therefore has to end with a click that closes it, or the test hangs.
        QTimer::singleShot(0, form.get(), whileOpen);
        form->Giris();
    }
    // Asks the database directly, so the check does not depend on what the form or its dataset
    // holds.
    QString stored(const char *column)
    {
        return scalar(QStringLiteral("select %1 from firma_bilgileri").arg(QString::fromLatin1(column))).toString();
    }

    std::unique_ptr<TFirma_Bilgileri> form;
};

TEST_F(FirmaBilgileriTest, ResetFormFillsTheBoxesThatReceiptsAndTheDisplayRead)
{
    EXPECT_EQ(form->FIRMA_ADI->text(), QStringLiteral("DENİZ MARKET"));
    EXPECT_EQ(form->SEHIR->text(), QStringLiteral("İZMİR"));
    EXPECT_TRUE(form->ADRES->text().isEmpty());
}

TEST_F(FirmaBilgileriTest, TamamSavesTheBoxesIncludingANewShopName)
{
    openAnd([&] {
        EXPECT_TRUE(dm->mqFirma->isEditing());
        // Typed keys replace a selection; without it the new name would be added to the old one.
        // TELEFON starts empty and needs none.
        form->FIRMA_ADI->selectAll();
        test::typeKeys(form->FIRMA_ADI, QStringLiteral("DENİZ GIDA"));
        test::typeKeys(form->TELEFON, QStringLiteral("0232 000 00 00"));
        form->btnTamam->click();
    });
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored("FIRMA_ADI"), QStringLiteral("DENİZ GIDA"));
    EXPECT_EQ(stored("TELEFON"), QStringLiteral("0232 000 00 00"));
    // SEHIR was not touched, so the save must leave its value as it was.
    EXPECT_EQ(stored("SEHIR"), QStringLiteral("İZMİR"));
    EXPECT_EQ(form->FIRMA_ADI->text(), QStringLiteral("DENİZ GIDA"));
    EXPECT_FALSE(dm->mqFirma->isEditing());
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(FirmaBilgileriTest, VazgecPutsTheStoredValuesBackIntoTheBoxes)
{
    openAnd([&] {
        test::typeKeys(form->ADRES, QStringLiteral("Kaydedilmeyen Sok. 1"));
        form->btnVazgec->click();
    });
    EXPECT_TRUE(form->ADRES->text().isEmpty());
    EXPECT_TRUE(stored("ADRES").isEmpty());
    EXPECT_FALSE(dm->mqFirma->isEditing());
}

TEST_F(FirmaBilgileriTest, ASaveOverAnotherTillsChangeIsRefusedAndShowsTheirDataReadyToEdit)
{
    openAnd([&] {
        // Another till renamed the shop meanwhile: the save finds no row by the old name.
        openSecondSession().MyCon.exec(QStringLiteral("update firma_bilgileri set FIRMA_ADI = 'BAŞKA'"));
        // Only SEMT is edited here, yet the save fails, because the row is looked up by the name
        // read on opening, DENİZ MARKET, which is now BAŞKA.
        test::typeKeys(form->SEMT, QStringLiteral("Alsancak"));
        form->btnTamam->click();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(prompter.last(), datastore::rowChangedText());
        EXPECT_EQ(form->FIRMA_ADI->text(), QStringLiteral("BAŞKA"));
        EXPECT_TRUE(dm->mqFirma->isEditing());
        // The refused save left the window open and editing; Vazgeç ends both and keeps the other
        // till's name.
        form->btnVazgec->click();
    });
    EXPECT_EQ(stored("FIRMA_ADI"), QStringLiteral("BAŞKA"));
    EXPECT_EQ(form->FIRMA_ADI->text(), QStringLiteral("BAŞKA"));
}

// A shop's real values are shown whole, and the window stays on a 1024 × 768 screen.
TEST_F(FirmaBilgileriTest, TheBoxesShowAShopsValuesWhole)
{
    // Pairs each box, as a pointer to member, with a long but realistic value, so one loop can
    // check them all.
    const struct {
        QLineEdit *TFirma_Bilgileri::*box;
        const char *value;
    } values[] = {
        {&TFirma_Bilgileri::FIRMA_ADI, "DENİZ GIDA VE TEMİZLİK ÜRÜNLERİ SAN. TİC. LTD. ŞTİ"},
        {&TFirma_Bilgileri::ADRES, "Cumhuriyet Mah. Gazi Mustafa Kemal Bulvarı No: 128/4 Kat 2 Daire 7"},
        {&TFirma_Bilgileri::SEMT, "Karşıyaka Bostanlı"},
        {&TFirma_Bilgileri::SEHIR, "KAHRAMANMARAŞ"},
        {&TFirma_Bilgileri::VDAIRE, "KARŞIYAKA VERGİ DAİRESİ MÜDÜRLÜĞÜ"},
        {&TFirma_Bilgileri::VNO, "12345678901"},
        {&TFirma_Bilgileri::TELEFON, "+90 (232) 000 00 00"},
    };
    openAnd([&] {
        for (const auto &v : values) {
            // `unique_ptr` has no `->*` operator, hence the raw pointer.
            QLineEdit *box = form.get()->*v.box;
            box->setText(QString::fromUtf8(v.value));
            // `setText` leaves the cursor at the end, which scrolls a long text; going back to 0
            // shows it from its start.
            box->setCursorPosition(0);
            EXPECT_TRUE(test::lineEditShowsAll(box));
        }
        // Measured with the long values in place. The frame geometry counts the window's borders
        // too.
        for (const QSize &screen : test::tillScreens())
            EXPECT_LE(form->frameGeometry().width(), screen.width());
        form->btnVazgec->click();
    });
}

} // namespace
} // namespace zelvio::reference
