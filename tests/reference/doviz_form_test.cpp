/*
 * Tests a window of currency rates by running it against a loopback HTTP server and a database row
 * whose values are known. The fixture seeds the row, writes the server's address into the ini file
 * and loads the form. A test then queues replies in `server.answers` and calls `fetchRates` or
 * clicks a button. What follows is compared in three places, the stored row, the form's `rates()`
 * and the text boxes, while `prompter` holds the messages shown.
 */
#include "context_test.h"
#include "loopback_http_server.h"

#include "reference/ui/doviz_form.h"
#include "reference/reference_texts.h"

#include "util/inifile.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace zelvio::reference {
namespace {

// Records end with `|` and fields are split by `/`. The tests expect the last number of a record
// to win, so USD gives 28.75 and not 28.70. The first date is quoted and carries a time; it is
// stored without its quotes.
const QByteArray edgeCaseReply =
    "USD/\"26 Ekim 2023 14:30\"/28.70/28.75|EUR/26.10.2023/30.10/30.25|GBP/26.10.2023/34.50/34.80|";

class DovizFormTest : public test::ContextTest {
protected:
    void SetUp() override
    {
        ContextTest::SetUp();
        // A fixed clock keeps the expected dates true on whatever day the tests run: 26.10.2023 in
        // the box, 2023.10.26 in the row after a save by hand.
        testContext().clock->set(QDateTime(QDate(2023, 10, 26), QTime(14, 45)));
        // 'eski' is no date, so a TARIH that still holds it proves that nothing was written. The
        // update needs a row to be there already.
        db().exec(QStringLiteral("update doviz set TARIH = 'eski', DOLARSATIS = 27.5, EUROSATIS = 29, STERLINSATIS = 33"));
        useAddress(QString::fromLatin1(server.address()));
        form = std::make_unique<TDoviz_Form>(context());
        form->DovizFirstValues();
    }
    void TearDown() override
    {
        // The form was built on the context, so it goes before the base class takes that down.
        form.reset();
        ContextTest::TearDown();
    }

    void useAddress(const QString &address)
    {
        util::save_inifile(QDir(programDir()).filePath(QStringLiteral("Parametreler.ini")), QStringLiteral("Doviz"),
                           QStringLiteral("KurAdresi"), address);
    }
    // An address where nothing listens.
    QString deadAddress()
    {
        // Listening without a port number lets the system pick a free one. Closing the probe
        // leaves that port with no listener, so a connection to it is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1/").arg(port);
    }
    QVariant stored(const char *column)
    {
        // `column` is a fixed name of these tests.
        return scalar(QStringLiteral("select %1 from doviz").arg(QString::fromLatin1(column)));
    }
    // Comparing as `Rate` rather than as text makes the number of decimals irrelevant: the same
    // stored value matches both 27.5 and 27.50000.
    util::Rate storedRate(const char *column) { return util::Rate::fromVariant(stored(column)); }
    static util::Rate rate(const char16_t *text) { return util::Rate::parseDb(text); }
    // Checks the row, the rates in memory and the box together, since a failed fetch must leave
    // all three alone. The dollar stands in for the other currencies.
    void expectStoredUnchanged()
    {
        EXPECT_EQ(stored("TARIH").toString(), QStringLiteral("eski"));
        EXPECT_EQ(storedRate("DOLARSATIS"), rate(u"27.5"));
        EXPECT_EQ(form->rates().dollar, util::Rate::parseDb(u"27.5"));
        EXPECT_EQ(form->eDolar->text(), QStringLiteral("27,50000"));
    }
    static test::LoopbackHttpServer::Answer reply(const QByteArray &body) { return {"HTTP/1.1 200 OK", {}, body}; }

    test::LoopbackHttpServer server;
    std::unique_ptr<TDoviz_Form> form;
};

TEST_F(DovizFormTest, StartsWithTheStoredRatesOrOneWithoutARow)
{
    EXPECT_EQ(form->eDolar->text(), QStringLiteral("27,50000"));
    EXPECT_EQ(form->eEuro->text(), QStringLiteral("29,00000"));
    EXPECT_EQ(form->eSterlin->text(), QStringLiteral("33,00000"));
    // Loading the stored row does not put its TARIH into the box, which stays empty until a fetch
    // has been tried.
    EXPECT_TRUE(form->eTarih->text().isEmpty());
    EXPECT_TRUE(form->eDolar->alignment().testFlag(Qt::AlignRight));

    db().exec(QStringLiteral("delete from doviz"));
    form->DovizFirstValues();
    EXPECT_EQ(form->rates().dollar, util::Rate::fromInt(1));
    EXPECT_EQ(form->rates().sterling, util::Rate::fromInt(1));
    EXPECT_EQ(form->eEuro->text(), QStringLiteral("1,00000"));
}

TEST_F(DovizFormTest, TheServicesReplyIsStoredAsReceivedAndShownWithACommaFollowingRedirects)
{
    // Answers are served in order: the first request gets the redirect, the second the rates. The
    // Location is a bare path, so it has to be resolved against the server's own address.
    server.answers = {{"HTTP/1.1 302 Found", "Location: /yeni/kur.php\r\n", {}}, reply(edgeCaseReply)};
    EXPECT_TRUE(form->fetchRates(true));
    EXPECT_EQ(stored("TARIH").toString(), QStringLiteral("26 Ekim 2023 14:30"));
    EXPECT_EQ(storedRate("DOLARSATIS"), rate(u"28.75000"));
    EXPECT_EQ(storedRate("EUROSATIS"), rate(u"30.25000"));
    EXPECT_EQ(storedRate("STERLINSATIS"), rate(u"34.80000"));
    // A fetched rate keeps the decimals it came with, 28.75 becoming 28,75, whereas a rate loaded
    // from the row is padded to five, as in 27,50000.
    EXPECT_EQ(form->eDolar->text(), QStringLiteral("28,75"));
    EXPECT_EQ(form->eSterlin->text(), QStringLiteral("34,80"));
    EXPECT_EQ(form->eTarih->text(), QStringLiteral("26.10.2023"));
    EXPECT_EQ(form->rates().dollar, util::Rate::parseDb(u"28.75"));
    EXPECT_TRUE(prompter.shown.empty());

    ASSERT_EQ(server.requests.size(), 2);
    const QByteArray &first = server.requests[0];
    EXPECT_TRUE(first.startsWith("GET /functions/wp_dsp.php HTTP/1.1\r\n")) << first.constData();
    EXPECT_TRUE(first.contains("\r\nUser-Agent: Zelvio\r\n")) << first.constData();
    EXPECT_TRUE(first.contains("\r\nAccept: text/html, */*\r\n")) << first.constData();
    EXPECT_TRUE(server.requests[1].startsWith("GET /yeni/kur.php ")) << server.requests[1].constData();
}

TEST_F(DovizFormTest, AnEmptyOrWarningReplyStoresNothingAndIsShown)
{
    server.answers = {reply("")};
    // An empty reply is reported even with `true`, unlike the unreadable reply tested further
    // down, which `true` keeps silent.
    EXPECT_FALSE(form->fetchRates(true));
    EXPECT_EQ(prompter.texts(), QStringList{text::ratesNotReceived()});
    expectStoredUnchanged();

    prompter.clear();
    const QByteArray warning = "<br /><b>Warning</b>: file_get_contents(): failed to open stream";
    server.answers = {reply(warning)};
    EXPECT_FALSE(form->fetchRates(false));
    EXPECT_EQ(prompter.texts(), QStringList{QString::fromLatin1(warning)});
    expectStoredUnchanged();

    // A warning of a server gone wrong can be as long as a page dump: the box shows its start.
    prompter.clear();
    // The line break must come out as a single space, and the half million characters must be cut
    // to 300 at most, the closing ellipsis included.
    server.answers = {reply(warning + "\r\n<pre>" + QByteArray(500'000, 'x') + "</pre>")};
    EXPECT_FALSE(form->fetchRates(false));
    const QStringList shown = prompter.texts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QString::fromLatin1(warning) + QStringLiteral(" <pre>xxx"))) << shown[0].left(100).toStdString();
    EXPECT_LE(shown[0].size(), 300);
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("…")));
    expectStoredUnchanged();
}

TEST_F(DovizFormTest, AnUnreachableServiceOnOpeningShowsNothingAndKeepsTheStoredRates)
{
    useAddress(deadAddress());
    bool fetched = false;
    bool shownAtOnce = false;
    // Connected before `Giris()` so that the signal cannot be missed. The click closes the window,
    // which lets `Giris()` return.
    QObject::connect(form.get(), &TDoviz_Form::fetchFinished, form.get(), [&] {
        fetched = true;
        form->btnVazgec->click();
    });
    // Queued before `Giris()`, this runs on the first turn of the event loop and so shows that the
    // window does not wait for the service.
    QTimer::singleShot(0, form.get(), [&] { shownAtOnce = form->isVisible(); });
    form->Giris();
    EXPECT_TRUE(shownAtOnce);
    EXPECT_TRUE(fetched);
    EXPECT_TRUE(prompter.shown.empty());
    // No reply arrived, so this date can only come from the fixture's clock.
    EXPECT_EQ(form->eTarih->text(), QStringLiteral("26.10.2023"));
    expectStoredUnchanged();

    // "Serbest Piyasa" says why.
    form->btnSerbestPiyasaClick();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_FALSE(prompter.last().isEmpty());
    expectStoredUnchanged();
}

TEST_F(DovizFormTest, AnUnreadableReplyIsShownOnlyWhenAskedForByHand)
{
    // The records have the right shape, but the third fields are not numbers and the last USD
    // field is 0. The usable-looking 1 of EUR and GBP does not save the reply.
    server.answers = {reply("USD/x/y/0|EUR/x/y/1|GBP/x/y/1|")};
    EXPECT_FALSE(form->fetchRates(true));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(form->fetchRates(false));
    EXPECT_EQ(prompter.texts(), QStringList{text::ratesUnreadable()});
    expectStoredUnchanged();
}

TEST_F(DovizFormTest, SavingByHandStoresTheBoxesWithTheRotatedDate)
{
    form->fetchRates(true); // the service answers nothing useful: stored rates, today's date
    // Drops whatever the fetch reported, so the final check on `prompter` covers the save alone.
    prompter.clear();
    form->show();
    form->eDolar->setText(QStringLiteral("28,9"));
    // In the boxes the dot groups thousands and the comma marks decimals, so this is stored as
    // 1030.12345.
    form->eEuro->setText(QStringLiteral("1.030,12345"));
    form->btnTamam->click();
    EXPECT_FALSE(form->isVisible());
    // A save by hand turns the 26.10.2023 of the box round to year, month, day. A fetched date is
    // stored in the order it came.
    EXPECT_EQ(stored("TARIH").toString(), QStringLiteral("2023.10.26"));
    EXPECT_EQ(storedRate("DOLARSATIS"), rate(u"28.90000"));
    EXPECT_EQ(storedRate("EUROSATIS"), rate(u"1030.12345"));
    EXPECT_EQ(storedRate("STERLINSATIS"), rate(u"33.00000"));
    EXPECT_EQ(form->rates().dollar, util::Rate::parseDb(u"28.9"));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(DovizFormTest, ARateOfZeroOrLessIsRefusedAndNeverReachesTheCounter)
{
    for (const char *typed : {"0", "0,00000", "-5"}) {
        prompter.clear();
        form->show();
        form->eEuro->setText(QString::fromLatin1(typed));
        form->btnTamam->click();
        EXPECT_EQ(prompter.texts(), QStringList{text::rateNotPositive()}) << typed;
        // A refused save leaves the window open, so the next round types over the rejected value.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(storedRate("EUROSATIS"), rate(u"29.00000"));
    }
    // Leaving without saving puts the program's rates back into the boxes.
    form->btnVazgec->click();
    EXPECT_EQ(form->eEuro->text(), QStringLiteral("29,00000"));
    EXPECT_EQ(form->rates().euro, util::Rate::fromInt(29));

    // A text that is no number is named.
    prompter.clear();
    form->show();
    form->eDolar->setText(QStringLiteral("abc"));
    form->btnTamam->click();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.last().contains(QStringLiteral("abc")));
    EXPECT_EQ(storedRate("DOLARSATIS"), rate(u"27.50000"));
    // The refusal left the window open; this closes it before teardown.
    form->btnVazgec->click();
}

} // namespace
} // namespace zelvio::reference
