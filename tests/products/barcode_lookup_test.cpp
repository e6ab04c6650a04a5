/*
 * Pins down a barcode lookup from its settings to the parsed reply. The settings come from two
 * files in a folder; a request carries a token derived from the date and the secret, along with
 * the barcode; the bar-separated reply becomes a list of matches or a failure text. A scripted
 * HTTP client records the requests, so the tests can also show when none was made.
 */
#include "products/barcode_lookup.h"

#include "platform/scripted_http_client.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelvio::products {
namespace {

// The derivation the README documents, pinned so that a service built from it keeps matching.
TEST(DailyToken, IsTheKeyedHashOfYearAndDayOfYear)
{
    EXPECT_EQ(dailyToken(QDate(2024, 1, 15), "gizli"),
              QStringLiteral("1e2def5a9458e3db2350b70114696e116ae8e6df34b5e3eaf75f5fad16d32e21"));
    // A change of either input, the day or the secret, must change the token.
    EXPECT_NE(dailyToken(QDate(2024, 1, 16), "gizli"), dailyToken(QDate(2024, 1, 15), "gizli"));
    EXPECT_NE(dailyToken(QDate(2024, 1, 15), "başka"), dailyToken(QDate(2024, 1, 15), "gizli"));
}

// matches is the number of entries left after parsing, which can be lower than the count the reply
// announces.
struct ReplyCase {
    const char *name;
    const char *reply;
    bool ok;
    int matches;
};

class ReplyParsing : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyParsing, ReadsOrRefusesTheReply)
{
    const ReplyCase &c = GetParam();
    const LookupReply r = parseLookupReply(QString::fromUtf8(c.reply));
    EXPECT_EQ(r.ok(), c.ok) << r.failure.toStdString();
    EXPECT_EQ(int(r.matches.size()), c.matches);
    if (!c.ok) {
        EXPECT_FALSE(r.failure.isEmpty());
    }
}

// After the first bar comes the count, then five fields an entry, each closed by its own bar. So
// "short" is refused because it announces two entries, ten fields, and holds seven, and
// "lastFieldUnclosed" because its 10 has no bar behind it. In "negativePrice" two announced
// entries leave one; in "negativeVat" both go, the second with its minus behind a percent sign,
// and a reply with nothing left counts as a failure.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyParsing,
    ::testing::Values(ReplyCase{"one", "  OK| 1 |869|Elma Suyu|12.50|01.01.2024| 10 |\r\n", true, 1},
                      ReplyCase{"two", "x|2|869|A|1|d|10|869|B|0|d|20|", true, 2},
                      ReplyCase{"textAfterLastBarIsNoField", "x|1|869|A|1|d|10|artık", true, 1},
                      ReplyCase{"hata", "Hata: geçersiz pin", false, 0},
                      ReplyCase{"zero", "x|0|", false, 0},
                      ReplyCase{"countMissing", "x|", false, 0},
                      ReplyCase{"countNotANumber", "x|iki|", false, 0},
                      ReplyCase{"short", "x|2|869|A|1|d|10|869|B|", false, 0},
                      ReplyCase{"lastFieldUnclosed", "x|1|869|A|1|d|10", false, 0},
                      ReplyCase{"priceNotANumber", "x|1|869|A|on lira|d|10|", false, 0},
                      ReplyCase{"empty", "", false, 0},
                      // A negative price or VAT rate is never offered; the sound entries still are.
                      ReplyCase{"negativePrice", "x|2|869|A|-12.5|d|10|869|B|3|d|20|", true, 1},
                      ReplyCase{"negativeVat", "x|2|869|A|12.5|d|-18|869|B|3|d|%-8|", false, 0},
                      ReplyCase{"negativeOnly", "x|1|869|A|-0.01|d|10|", false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReplyParsing, MatchFieldsInTheServicesOrder)
{
    const LookupReply r = parseLookupReply(QStringLiteral("OK|2|8690000000012|Elma Suyu|12.5|01.01.2024|10|"
                                                          "8690000000029|Armut|1234.56|02.01.2024|%20|"));
    ASSERT_EQ(r.matches.size(), 2u);
    EXPECT_EQ(r.matches[0].barcode, QStringLiteral("8690000000012"));
    EXPECT_EQ(r.matches[0].name, QStringLiteral("Elma Suyu"));
    EXPECT_EQ(r.matches[0].price, util::Money::parseDb(u"12.5"));
    EXPECT_EQ(r.matches[0].priceDate, QStringLiteral("01.01.2024"));
    EXPECT_EQ(r.matches[0].vatRate, QStringLiteral("10"));
    EXPECT_EQ(r.matches[1].price, util::Money::parseDb(u"1234.56"));
    // The rate is kept as the text that was sent, percent sign included, unlike the price, which
    // becomes a Money value.
    EXPECT_EQ(r.matches[1].vatRate, QStringLiteral("%20"));
}

TEST(BarcodeLookupRequest, NoAddressAsksNothingAndFailuresComeBackAsText)
{
    platform::ScriptedHttpClient http;
    BarcodeLookup off(http, LookupSettings{});
    EXPECT_TRUE(off.ask(QStringLiteral("8690000000012"), QDate(2024, 1, 15)).matches.empty());
    EXPECT_TRUE(http.requests.empty());

    // An address without a secret is a failure, not a switched-off lookup, and it is found before
    // a request goes out.
    BarcodeLookup noSecret(http, LookupSettings{QStringLiteral("http://192.0.2.1/"), {}});
    EXPECT_FALSE(noSecret.ask(QStringLiteral("8690000000012"), QDate(2024, 1, 15)).ok());
    EXPECT_TRUE(http.requests.empty());

    BarcodeLookup on(http, LookupSettings{QStringLiteral("http://192.0.2.1/servis"), "gizli"});
    // No reply has been scripted, so the request is recorded and then fails; ask() hands that back
    // as text instead of throwing.
    const LookupReply offline = on.ask(QStringLiteral("8690000000012"), QDate(2024, 1, 15));
    EXPECT_FALSE(offline.ok());
    ASSERT_EQ(http.requests.size(), 1u);
    // The script name is added to an address that lacks it; the settings test below shows that an
    // address already ending in it is left alone.
    EXPECT_EQ(http.requests[0].url, QUrl(QStringLiteral("http://192.0.2.1/servis/gelen.php")));
    EXPECT_EQ(http.requests[0].timeoutMs, BarcodeLookup::defaultTimeoutMs);
    EXPECT_EQ(http.requests[0].fields,
              (platform::FormFields{{QStringLiteral("pin"), dailyToken(QDate(2024, 1, 15), "gizli")},
                                    {QStringLiteral("num"), QStringLiteral("8690000000012")}}));
    // The secret itself never travels, nor appears in what the card may show.
    for (const auto &[name, value] : http.requests[0].fields)
        EXPECT_FALSE(value.contains(QStringLiteral("gizli")));
    EXPECT_FALSE(offline.failure.contains(QStringLiteral("gizli")));
}

TEST(LookupSettings, AddressFromTheIniAndSecretFromItsOwnFile)
{
    QTemporaryDir dir;
    EXPECT_FALSE(LookupSettings::load(dir.path()).enabled());
    QFile ini(QDir(dir.path()).filePath(QStringLiteral("Parametreler.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[BarkodServisi]\r\nAdres=https://barkod.example/gelen.php\r\n");
    // Closing flushes QFile's buffer; without it load() could find the file still empty.
    ini.close();
    QFile key(QDir(dir.path()).filePath(QStringLiteral("BarkodServisi.anahtar")));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    // The line end must not become part of the secret, or the keyed hash would differ from the
    // service's.
    key.write("gizli\n");
    key.close();
    const LookupSettings s = LookupSettings::load(dir.path());
    EXPECT_TRUE(s.enabled());
    EXPECT_EQ(s.endpoint(), QUrl(QStringLiteral("https://barkod.example/gelen.php")));
    EXPECT_EQ(s.secret, QByteArray("gizli"));
}

} // namespace
} // namespace zelvio::products
