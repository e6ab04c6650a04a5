/*
 * These tests pin down how the text reply of the exchange-rate service is taken apart. A reply is
 * cut at its bars into fields by replyFields, a field is cut into items by fieldItems, and
 * readRatesReply sorts the whole reply into a kind and fills in the rates. The last test covers
 * the address that the request goes to. The functions are called directly on fixed strings, so no
 * server or database is involved.
 */
#include "reference/doviz_rates.h"
#include "reference/rates_reply.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace zelvio::reference {
namespace {

// One raw field and the items it must split into, in order.
struct ItemsCase {
    const char *field;
    QStringList items;
};

class FieldItemsTest : public ::testing::TestWithParam<ItemsCase> {};

TEST_P(FieldItemsTest, SplitsAtSlashesAndBlanksKeepingQuotedItemsWhole)
{
    EXPECT_EQ(fieldItems(QString::fromUtf8(GetParam().field)), GetParam().items);
}

// A slash together with the blanks around it is one separator, so " /  " adds no empty item, while
// two slashes in a row enclose one: "a//b" gives three items. Quotes protect blanks, and a doubled
// quote inside them stands for one quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldItemsTest,
    ::testing::Values(ItemsCase{"USD/26.10.2023/28.70/28.75", {"USD", "26.10.2023", "28.70", "28.75"}},
                      ItemsCase{"USD 26.10.2023 28.70 28.75", {"USD", "26.10.2023", "28.70", "28.75"}},
                      ItemsCase{"  USD /  26.10.2023   28.70/28.75  ", {"USD", "26.10.2023", "28.70", "28.75"}},
                      ItemsCase{"USD/\"26 Ekim 2023\"/28.70/28.75", {"USD", "26 Ekim 2023", "28.70", "28.75"}},
                      ItemsCase{"\"a \"\"b\"\" c\" d", {"a \"b\" c", "d"}},
                      ItemsCase{"a//b", {"a", "", "b"}},
                      ItemsCase{"a/", {"a", ""}},
                      ItemsCase{"", {}}));

TEST(ReplyFieldsTest, EachFieldIsTheTrimmedTextBeforeItsClosingBar)
{
    // A bar closes a field rather than separating two, so "rest" is dropped because no bar follows
    // it.
    EXPECT_EQ(replyFields(QStringLiteral(" a | b|c|rest")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(replyFields(QStringLiteral("||")), (QStringList{"", ""}));
    EXPECT_TRUE(replyFields(QStringLiteral("no bar")).isEmpty());
}

TEST(RatesReplyTest, ReadsTheDateAndTheThreeSellingRates)
{
    // The fourth item is the selling rate: of 28.70 and 28.75 the dollar takes 28.75. The line end
    // after the last bar belongs to no field.
    const RatesReply r = readRatesReply(
        "USD/26.10.2023/28.70/28.75|EUR/26.10.2023/30.10/30.25|GBP/26.10.2023/34.50/34.80|\r\n");
    ASSERT_EQ(r.kind, RatesReply::Kind::Rates);
    EXPECT_EQ(r.date, QStringLiteral("26.10.2023"));
    EXPECT_EQ(r.dollarText, QStringLiteral("28.75"));
    EXPECT_EQ(r.dollar, util::Rate::parseDb(u"28.75"));
    EXPECT_EQ(r.euro, util::Rate::parseDb(u"30.25"));
    EXPECT_EQ(r.sterling, util::Rate::parseDb(u"34.8"));
}

TEST(RatesReplyTest, EmptyWarningAndUnreadableRepliesCarryNoRates)
{
    EXPECT_EQ(readRatesReply("").kind, RatesReply::Kind::Empty);
    EXPECT_EQ(readRatesReply(" \r\n").kind, RatesReply::Kind::Empty);
    const RatesReply warning = readRatesReply("<b>Warning</b>: mysql_connect() failed");
    EXPECT_EQ(warning.kind, RatesReply::Kind::Warning);
    EXPECT_EQ(warning.text, QStringLiteral("<b>Warning</b>: mysql_connect() failed"));
    // Each body breaks one rule and is otherwise readable, so a refusal can come from that rule
    // alone.
    for (const char *body : {"USD/1/2/3|EUR/1/2/3|",             // a field missing
                             "USD/1/2|EUR/1/2/3|GBP/1/2/3|",     // an item missing
                             "USD/1/2/abc|EUR/1/2/3|GBP/1/2/3|", // no number
                             "USD/1/2/28,75|EUR/1/2/3|GBP/1/2/3|",
                             "USD/1/2/0|EUR/1/2/3|GBP/1/2/3|", // a rate of 0 would divide by zero
                             "USD/1/2/-1|EUR/1/2/3|GBP/1/2/3|"})
        EXPECT_EQ(readRatesReply(body).kind, RatesReply::Kind::Unreadable) << body;
}

TEST(RatesEndpointTest, TheServicePathGoesUnderTheSetAddress)
{
    // "-1" stands for an address that is not set and gives the built-in one.
    EXPECT_EQ(ratesEndpointFrom(QStringLiteral("-1")).toString(),
              QStringLiteral("http://www.velkotek.com.tr/functions/wp_dsp.php"));
    EXPECT_EQ(ratesEndpointFrom(QStringLiteral("http://127.0.0.1:8080")).toString(),
              QStringLiteral("http://127.0.0.1:8080/functions/wp_dsp.php"));
    EXPECT_EQ(ratesEndpointFrom(QStringLiteral("https://kur.example.com/servis")).toString(),
              QStringLiteral("https://kur.example.com/servis/functions/wp_dsp.php"));
    // Schemes other than http and https, here file and ftp, give an empty URL.
    EXPECT_TRUE(ratesEndpointFrom(QStringLiteral("file:///etc/passwd")).isEmpty());
    EXPECT_TRUE(ratesEndpointFrom(QStringLiteral("ftp://example.com/")).isEmpty());
}

} // namespace
} // namespace zelvio::reference
