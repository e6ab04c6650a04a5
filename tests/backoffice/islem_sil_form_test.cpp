/*
 * Drives the window that deletes stock movements by kind. The fixture stores one product and one
 * movement of each of the four kinds; the test then ticks boxes, clicks Tamam under scripted
 * answers and counts the rows left in islem. Each pass goes through open(), which queues the
 * clicks before Giris shows the window, and the answer to the question has to be scripted before
 * that.
 */
#include "context_test.h"

#include "backoffice/ui/islem_sil_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace zelvio::backoffice {
namespace {

class IslemSilFormTest : public test::ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        // A fatal assertion in the base class ends only the base's SetUp, so without this check
        // the code below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        const qint64 product =
            db().exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_MIKTAR) values ('P1', 'P1', 50)"))
                .insertId;
        // One row per kind, so the number of rows left tells how many kinds were deleted.
        for (const char *kind : {"Satış", "Satış İade", "Alım", "Alım İade"})
            db().exec(QStringLiteral("insert into islem (ISLEM_TURU, ISLEM_URUNREF, ISLEM_MIKTAR) values (:T, :U, 4)"),
                      {{QStringLiteral("T"), QString::fromUtf8(kind)}, {QStringLiteral("U"), product}});
        form = std::make_unique<TIslemSil_Form>(context());
    }
    void TearDown() override
    {
        // The form was built on the context, so it has to go before the base class tears that
        // down.
        form.reset();
        ContextTest::TearDown();
    }
    // Opens the window as the menu does and, once it is up, lets `act` work in it.
    void open(const std::function<void()> &act)
    {
        // A zero timer fires once events are processed, so it must be set before Giris is entered.
        // Rejecting a window that act left open lets Giris return and the test go on.
        QTimer::singleShot(0, form.get(), [this, act] {
            act();
            if (form->isVisible())
                form->reject();
        });
        form->Giris();
    }
    int rows() { return scalar(QStringLiteral("select count(*) from islem")).toInt(); }

    std::unique_ptr<TIslemSil_Form> form;
};

TEST_F(IslemSilFormTest, TicksTheKindsAsksOnceWithHayirFirstAndDeletesOnlyThoseKeepingTheStock)
{
    ASSERT_EQ(form->kindBoxes().size(), 4);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TÜM İŞLEMLER"));
    QStringList captions;
    for (QCheckBox *box : form->kindBoxes())
        captions << box->text();
    EXPECT_EQ(captions, (QStringList{"Satışlar", "Satış İadeleri", "Alımlar", "Alım İadeleri"}));

    // Nothing ticked: said, and the window stays.
    open([this] {
        for (QCheckBox *box : form->kindBoxes())
            EXPECT_FALSE(box->isChecked());
        QTest::mouseClick(form->btnTamam, Qt::LeftButton);
        EXPECT_TRUE(form->isVisible());
    });
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("En az bir tane işlem türü seçmelisiniz.")});

    // "Hayır" to the question: nothing goes.
    prompter.clear();
    prompter.answers = {false};
    open([this] {
        form->kindBoxes().at(0)->setChecked(true);
        QTest::mouseClick(form->btnTamam, Qt::LeftButton);
    });
    // Just the question was shown: declining brings no closing message.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, test::ScriptedPrompter::Shown::Question);
    EXPECT_TRUE(prompter.shown[0].defaultNo);
    EXPECT_EQ(rows(), 4);

    // Ticked again from scratch (the last run's ticks are gone), confirmed: sales and purchases go,
    // the stock stays, the window closes with the Part's message.
    const QString stock = scalar(QStringLiteral("select URUN_MIKTAR from urunler")).toString();
    prompter.answers = {true};
    open([this] {
        for (QCheckBox *box : form->kindBoxes())
            EXPECT_FALSE(box->isChecked());
        // Boxes 0 and 2 are sales and purchases. Their kinds, Satış and Alım, are also the
        // beginnings of the two return kinds, so the deletion has to compare the whole text.
        form->kindBoxes().at(0)->setChecked(true);
        form->kindBoxes().at(2)->setChecked(true);
        QTest::mouseClick(form->btnTamam, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Seçmiş olduğunuz işlem türlerine ait tüm kayıtlar silinmiştir."));
    // Of the four movements the two returns remain.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from islem where ISLEM_TURU in ('Satış', 'Alım')")).toInt(), 0);
    // Deleting the history must not book the quantities back, so the stock is the same text as
    // before.
    EXPECT_EQ(scalar(QStringLiteral("select URUN_MIKTAR from urunler")).toString(), stock);
}

} // namespace
} // namespace zelvio::backoffice
