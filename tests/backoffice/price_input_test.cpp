/*
 * Checks how typed percentages and amounts are read for a price change, and the question asked
 * before it is applied. Tables of typed texts go through readPercent and readAmount, each row with
 * either its value or the message of its refusal. The last test compares the whole question,
 * including the preview of old and new prices.
 */
#include "qt_printers.h"

#include "backoffice/price_input.h"
#include "util/fixed_point.h"
#include "util/user_error.h"

#include <gtest/gtest.h>

namespace zelvio::backoffice {
namespace {

using util::Money;

// Gives the message of the UserError, or an empty text if nothing was refused, so an input wrongly
// accepted fails the comparison. Other exceptions pass through and fail the test.
QString refusal(const std::function<void()> &read)
{
    try {
        read();
    } catch (const util::UserError &e) {
        return e.message();
    }
    return {};
}

TEST(PriceInput, PercentIsAWholeNumberInTheRangeOfItsKind)
{
    const auto raise = PriceDirection::Raise;
    const auto reduce = PriceDirection::Reduce;
    struct Case {
        PriceDirection direction;
        const char *typed;
        int percent;           // when taken
        const char16_t *error; // when refused
    };
    // A point counts only as a thousands mark with three digits after it: 10.000 is 10000, the
    // highest raise, and 10.001 is one too many. A reduction ends at 100, where the price reaches
    // zero. The twenty nines exceed a 64-bit integer, yet must be reported as over the limit and
    // not as an unreadable number.
    const Case cases[] = {
        {raise, "", 0, nullptr},
        {raise, " 10 ", 10, nullptr},
        {raise, "1.000", 1000, nullptr}, // as the box shows it after leaving it
        {raise, "10,0", 10, nullptr},
        {raise, "10.000", 10000, nullptr},
        {reduce, "100", 100, nullptr},
        {raise, "10.001", 0, kPriceRaiseLimitMessage},
        {raise, "99999999999999999999", 0, kPriceRaiseLimitMessage},
        {reduce, "101", 0, kPricePercentMessage},
        {raise, "-5", 0, kPriceNegativeInputMessage},
        {raise, "10,5", 0, kPriceWholePercentMessage},
        {raise, "1.5", 0, kPriceWholePercentMessage}, // never read as 15
        {raise, "on", 0, kPriceWholePercentMessage},
        {raise, "%10", 0, kPriceWholePercentMessage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        if (c.error) {
            EXPECT_EQ(refusal([&] { readPercent(c.direction, typed); }), QString::fromUtf16(c.error));
        } else {
            EXPECT_EQ(readPercent(c.direction, typed), c.percent);
        }
    }
}

TEST(PriceInput, AmountHasAtMostTwoDecimalsAndDotsOnlyGroupThousands)
{
    struct Case {
        const char *typed;
        const char *amount; // database text, when taken
        const char16_t *error;
    };
    // 1.234,56 is read as 1234.56, but 1.50 is refused, because dropping its point would make it
    // 150. Too many decimals have a message of their own, while a number too large gets the
    // general one.
    const Case cases[] = {
        {"", "0", nullptr},
        {"1", "1", nullptr},
        {"1,5", "1.5", nullptr},
        {"0,05", "0.05", nullptr},
        {"1.234,56", "1234.56", nullptr},
        {"1,005", nullptr, kPriceAmountPlacesMessage},
        {"1.50", nullptr, kPriceAmountMessage}, // a point meant as decimal mark is not a hundredfold amount
        {"1,2,3", nullptr, kPriceAmountMessage},
        {"abc", nullptr, kPriceAmountMessage},
        {"-1", nullptr, kPriceNegativeInputMessage},
        {"99999999999999999999", nullptr, kPriceAmountMessage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        if (c.error) {
            EXPECT_EQ(refusal([&] { readAmount(typed); }), QString::fromUtf16(c.error));
        } else {
            // The expected amount is null in the refused rows, so it may be parsed in this branch
            // only.
            EXPECT_EQ(readAmount(typed), Money::parseDb(QString::fromLatin1(c.amount)));
        }
    }
}

TEST(PriceInput, QuestionShowsTheCountAndTheFirstPricesOldAndNew)
{
    const QList<PricePreviewRow> first{{QStringLiteral("101"), QStringLiteral("ELMA"), Money::parseDb(u"20")},
                                       {QStringLiteral("102"), QStringLiteral("ARMUT"), Money::parseDb(u"0")}};
    // The percentage comes first and the amount after it: 20 + 10 % = 22, and 22 + 1 = 23. A price
    // of zero stays zero and does not receive the amount. The ellipsis stands for the products
    // beyond the two shown.
    EXPECT_EQ(priceChangeQuestion({PriceDirection::Raise, 10, Money::parseDb(u"1")}, 1234, first),
              QStringLiteral(u"Listelenen 1.234 ürünün satış fiyatına zam yapılacak:\n"
                             u"101 ELMA: 20,00 → 23,00\n102 ARMUT: 0,00 → 0,00\n…\n\nFiyatlar değiştirilsin mi?"));
    const QList<PricePreviewRow> one{{QStringLiteral("103"), QStringLiteral("İNCİR"), Money::parseDb(u"19.99")}};
    // 19.99 less 10 % is 17.991, shown with its third decimal and not rounded. The single product
    // is already listed, so no ellipsis follows.
    EXPECT_EQ(priceChangeQuestion({PriceDirection::Reduce, 10, {}}, 1, one),
              QStringLiteral(u"Listelenen 1 ürünün satış fiyatına indirim yapılacak:\n"
                             u"103 İNCİR: 19,99 → 17,991\n\nFiyatlar değiştirilsin mi?"));
}

} // namespace
} // namespace zelvio::backoffice
