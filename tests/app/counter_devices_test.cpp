// The counter with its devices, end to end through pseudo-terminals: what the cashier does reaches
// the customer display byte for byte, a display pulled mid-sale does not stop the sale, and a scale
// feeding readings sells a weighed product by the weight it shows.
#include "app/counter_controller.h"
#include "app/kavrena_form.h"
#include "app/pole_display_adapter.h"
#include "app/shell.h"
#include "datastore/dataset.h"
#include "datastore/dm.h"
#include "devices/io/device_service.h"
#include "platform/recording_sound_player.h"
#include "session/app_context.h"
#include "settings/choice_lists.h"

#include "db_test.h"
#include "display_frames.h"
#include "counter_shell.h"
#include "program_folder.h"
#include "required_tools.h"
#include "serial_cable.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPort>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zelvio;
using test::receive;

namespace {

const QByteArray kLineChange("\x1F\x42\x0D");

class CounterDevicesTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        REQUIRE_TOOL("socat");
        dir = test::prepareProgramFolder(databaseName);
        test::startCounterShell(shell, form, dir, prompter, &sounds);
        ASSERT_FALSE(HasFatalFailure());
        shell->counter()->SatisTemizle();
    }

    void TearDown() override
    {
        shell.reset(); // the devices' ports and the scale's thread end with it
        DbTest::TearDown();
    }

    session::AppContext &context() { return shell->context(); }

    // "ComN" of the program stands for `device`, as the settings window's port list would set it.
    void mapPort(const char *comName, const QString &device)
    {
        util::save_inifile(QDir(dir).filePath(QStringLiteral("Parametreler.ini")), QStringLiteral("Portlar"),
                           QString::fromLatin1(comName), device);
    }

    void type(const QString &text) { QTest::keyClicks(form->eBarkod, text); }
    void key(Qt::Key k) { QTest::keyClick(form->eBarkod, k); }
    int lines() const { return form->Sepet->model()->rowCount(); }
    QString cell(int row, int column) const { return form->Sepet->model()->index(row, column).data().toString(); }

    QString dir;
    platform::RecordingSoundPlayer sounds;
    std::unique_ptr<app::Shell> shell;
    app::TKavrena_Form *form = nullptr;
};

TEST_F(CounterDevicesTest, ASaleWithTheDisplayOnWritesItsFramesInOrder)
{
    test::SerialCable cable;
    QString error;
    ASSERT_TRUE(cable.start(&error)) << error.toStdString();
    auto display = test::openDeviceEnd(cable.endB);
    ASSERT_TRUE(display);
    mapPort("Com2", cable.endA);
    addProduct(QStringLiteral("8690000000012"), QStringLiteral("Süt"), 6.25, 100, 10);
    shell->dm()->mqFirma->open(); // the company data, read at start-up after login

    EXPECT_FALSE(form->cxButton1->isVisibleTo(form));
    settings::Settings on = context().settings().current();
    on.display.onOff = settings::choice::On;
    on.display.port = 1;
    context().settings().apply(on);
    EXPECT_TRUE(form->cxButton1->isVisibleTo(form)); // the F9 button is there while the display is
    EXPECT_FALSE(form->cxButton1->isEnabled());      // … and usable once the basket has lines

    shell->defaultStartupSteps().displayWelcome(); // start-up after login
    key(Qt::Key_F9); // an empty basket has no total to show
    type(QStringLiteral("2"));
    key(Qt::Key_Asterisk);
    type(QStringLiteral("8690000000012"));
    key(Qt::Key_Return);
    ASSERT_EQ(lines(), 1);
    EXPECT_TRUE(form->cxButton1->isEnabled());
    key(Qt::Key_F9);
    form->cxButton1->click();
    shell->counter()->SatisTemizle(); // the next customer

    const QList<QByteArray> expected = {
        "\x0C" "    HOSGELDINIZ", kLineChange, "     FIRMA ADI",
        "\x0C" "Sut", kLineChange, "2 AD            12,5",
        "\x0C" "ODENECEK TUTAR", kLineChange, "TOPLAM:        12,50",
        "\x0C" "ODENECEK TUTAR", kLineChange, "TOPLAM:        12,50",
        "\x0C" "    HOSGELDINIZ", kLineChange, "     FIRMA ADI",
    };
    const QByteArray want = test::joined(expected);
    EXPECT_EQ(test::showFrames({receive(*display, want.size() + 1)}),
              test::showFrames({want}));
    EXPECT_EQ(shell->devices().displayState(), devices::DisplayState::Ready);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.last().toStdString();
}

TEST_F(CounterDevicesTest, ADisplayPulledMidSaleIsClosedAndTheSaleGoesOn)
{
    test::SerialCable cable;
    QString error;
    ASSERT_TRUE(cable.start(&error)) << error.toStdString();
    mapPort("Com1", cable.endA);
    addProduct(QStringLiteral("8690000000012"), QStringLiteral("Süt"), 6.25, 100, 10);
    addProduct(QStringLiteral("8690000000029"), QStringLiteral("Ekmek"), 10, 100, 10);
    settings::Settings on = context().settings().current();
    on.display.onOff = settings::choice::On;
    on.display.baudRate = 6; // "4800": the 40-character display
    context().settings().apply(on);
    {
        auto display = test::openDeviceEnd(cable.endB);
        ASSERT_TRUE(display);
        shell->defaultStartupSteps().displayWelcome();
        type(QStringLiteral("8690000000012"));
        key(Qt::Key_Return);
        EXPECT_EQ(receive(*display, 80).size(), 80); // greeting and product, 40 characters each
    }

    cable.stop(); // the USB adapter pulled
    type(QStringLiteral("8690000000029"));
    key(Qt::Key_Return);
    key(Qt::Key_F9);
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("16,25"));
    EXPECT_EQ(shell->devices().displayState(), devices::DisplayState::Unavailable);
    EXPECT_TRUE(prompter.shown.empty()) << prompter.last().toStdString();

    // Plugged in again: the next customer is greeted on it.
    ASSERT_TRUE(cable.start(&error)) << error.toStdString();
    auto display = test::openDeviceEnd(cable.endB);
    ASSERT_TRUE(display);
    shell->counter()->SatisTemizle();
    EXPECT_TRUE(receive(*display, 40).startsWith("HOS GELDINIZ"));
}

TEST_F(CounterDevicesTest, AScaleFeedingReadingsSellsAWeighedProductByTheShownWeight)
{
    test::SerialCable cable;
    QString error;
    ASSERT_TRUE(cable.start(&error)) << error.toStdString();
    auto scale = test::openDeviceEnd(cable.endB);
    ASSERT_TRUE(scale);
    mapPort("Com3", cable.endA);
    db().exec(QStringLiteral("insert into nonplu_setup (NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, "
                             "NPLU_FMTURU, NPLU_KONTROL_HANESI) values ('27', 'EAN-13', 5, 5, 'Miktar', 0)"));
    addProduct(QStringLiteral("2712345"), QStringLiteral("KAŞAR"), 200, 100, 10);

    settings::Settings on = context().settings().current();
    on.scale.onOff = settings::choice::On;
    on.scale.make = 3;       // "CAS SW"
    on.scale.weightUnit = 1; // "Kilogram"
    on.scale.port = 2;
    context().settings().apply(on);
    ASSERT_EQ(shell->devices().scaleState(), devices::ScaleState::Connected) << shell->devices().scaleErrorText().toStdString();

    // Readings keep coming while the cashier works, split anywhere and run together.
    for (const char *chunk : {"  0.9", "80\r\n  1.2", "50\r\n"}) {
        test::send(*scale, chunk);
        // Not a wait for anything: a pause so each chunk usually reaches the reader on its own, as
        // a real scale's do; the result must not depend on it.
        QTest::qWait(50);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TeraziValue->text() == QStringLiteral("1.250"); }))
        << form->TeraziValue->text().toStdString();

    type(QStringLiteral("2712345"));
    key(Qt::Key_Return);
    ASSERT_EQ(lines(), 1) << prompter.last().toStdString();
    EXPECT_EQ(cell(0, 3), QStringLiteral("1,25"));
    EXPECT_EQ(form->kTopLabel->text(), QStringLiteral("250,00"));

    // The scale goes away: its last weight is gone with it and is not sold again.
    scale.reset();
    cable.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->TeraziValue->text() == QStringLiteral("0.00"); }))
        << form->TeraziValue->text().toStdString();
    type(QStringLiteral("2712345"));
    key(Qt::Key_Return);
    EXPECT_EQ(lines(), 1);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, QStringLiteral("Teraziden değer alınamıyor veya tarazi üstünde ürün yok."));
}

} // namespace
