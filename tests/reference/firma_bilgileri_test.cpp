#include "context_test.h"
#include "../users/key_typing.h"

#include "datastore/errors.h"
#include "reference/firma_bilgileri.h"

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
        QTimer::singleShot(0, form.get(), whileOpen);
        form->Giris();
    }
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
        form->FIRMA_ADI->selectAll();
        test::typeKeys(form->FIRMA_ADI, QStringLiteral("DENİZ GIDA"));
        test::typeKeys(form->TELEFON, QStringLiteral("0232 000 00 00"));
        form->btnTamam->click();
    });
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored("FIRMA_ADI"), QStringLiteral("DENİZ GIDA"));
    EXPECT_EQ(stored("TELEFON"), QStringLiteral("0232 000 00 00"));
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
        test::typeKeys(form->SEMT, QStringLiteral("Alsancak"));
        form->btnTamam->click();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(prompter.last(), datastore::rowChangedText());
        EXPECT_EQ(form->FIRMA_ADI->text(), QStringLiteral("BAŞKA"));
        EXPECT_TRUE(dm->mqFirma->isEditing());
        form->btnVazgec->click();
    });
    EXPECT_EQ(stored("FIRMA_ADI"), QStringLiteral("BAŞKA"));
    EXPECT_EQ(form->FIRMA_ADI->text(), QStringLiteral("BAŞKA"));
}

} // namespace
} // namespace zelvio::reference
