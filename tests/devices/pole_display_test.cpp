/*
 * Drives a PoleDisplay against a recording port and checks three results of each call: the frames
 * written, whether the port stays open, and the state the display reports. A parameterised table
 * runs the occasions of a sale under three protocols, and single tests cover cutting, switching
 * off, unknown baud rates, failed opens and failed writes. Order matters in these tests, because
 * the sale writes stay silent until a greeting has opened the port once. Fixture therefore greets
 * first and then clears the record, while tests about the greeting itself build port and display
 * by hand.
 */
#include "devices/pole_display.h"

#include "display_frames.h"
#include "recording_display_port.h"

#include "qt_printers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace zelvio::devices {
namespace {

using testing::RecordingDisplayPort;
using test::showFrames;
using util::Money;
using util::Quantity;

// The first text stands under the greeting and the thank-you, the second in the 40-character
// closing frame. On the two-line display the 14 characters of the first are centred in 20 columns,
// which gives the three leading blanks in the table.
const DisplayTexts kTexts{QStringLiteral("Kavrena Market"), QStringLiteral("www.zelvio.com.tr")};

// A display in use whose greeting reached the port, with the greeting forgotten.
struct Fixture {
    // Texts, protocol and the in-use flag are set before the greeting, since the greeting is what
    // makes later sale writes possible. The greeting closes the port again, so each test starts
    // with a closed port, empty writes and zero counters.
    explicit Fixture(DisplayProtocol protocol)
        : display(port)
    {
        display.setProtocol(protocol);
        display.setTexts(kTexts);
        display.setInUse(true);
        display.greetNextCustomer();
        port.forget();
    }
    // Declared before the display, because members are constructed in this order and the display
    // is built from the port; destruction runs the other way round.
    RecordingDisplayPort port;
    PoleDisplay display;
};

using Occasion = std::function<void(PoleDisplay &)>;

// Four integer digits and one decimal make the number formats visible: 1.234,50 on the two larger
// displays, 1.234.50 on the single-line one.
const Money kTotal = Money::parseDb(u"1234.5");

void productAdded(PoleDisplay &d)
{
    // The leading Ç has to arrive as a plain C, and the unit ADET is cut to its first two letters,
    // giving "2 AD".
    d.productAdded(QStringLiteral("Çikolata Gofret"), Quantity::fromInt(2), QStringLiteral("ADET"),
                   Money::parseDb(u"12.5"));
}
void totals(PoleDisplay &d) { d.totalsRecomputed(kTotal); }
void showTotal(PoleDisplay &d) { d.showTotal(kTotal); }
void cash(PoleDisplay &d) { d.paymentChosen(frames::Payment::Cash, kTotal); }
void card(PoleDisplay &d) { d.paymentChosen(frames::Payment::Card, kTotal); }
void completedWithChange(PoleDisplay &d) { d.saleCompleted(kTotal, Money::parseDb(u"15.5")); }
// A default Money stands for zero change here, which selects the thank-you screens instead of the
// change screens.
void completedWithoutChange(PoleDisplay &d) { d.saleCompleted(kTotal, Money()); }
void nextCustomer(PoleDisplay &d) { d.greetNextCustomer(); }
void closing(PoleDisplay &d) { d.tillClosing(); }

struct OccasionCase {
    // Becomes the last part of the generated test name, so it must be unique in the table and made
    // of letters, digits and underscores.
    const char *name;
    Occasion occasion;
    DisplayProtocol protocol;
    // An empty list means the occasion must write nothing under that protocol.
    DisplayFrames expected;
    bool portOpenAfter; // sales-flow writes leave it open, message routines close it
};

// Sent as a frame of its own between the upper and the lower text, so a full two-line screen
// counts as three writes. None of its bytes is zero, so the constructor, which stops at a
// terminator, takes them all.
const QByteArray kLineChange("\x1F\x42\x0D");

class DisplayOccasionTest : public ::testing::TestWithParam<OccasionCase> {};

TEST_P(DisplayOccasionTest, WritesTheFramesOfTheOccasion)
{
    const OccasionCase &c = GetParam();
    Fixture f(c.protocol);
    c.occasion(f.display);
    EXPECT_EQ(showFrames(f.port.writes), showFrames(c.expected));
    // The fixture left the port closed, so true here means that the occasion itself opened it and
    // kept it open.
    EXPECT_EQ(f.port.isOpen(), c.portOpenAfter);
    // Ready is also expected where nothing was written: the state then still comes from the
    // fixture's greeting.
    EXPECT_EQ(f.display.state(), DisplayState::Ready);
}

using P = DisplayProtocol;

// Literals are split after a hex escape because the escape swallows each hex digit that follows:
// "\x0CCikolata" would read 0CC as one value. The 9600 protocol sends two texts with the line
// change between them, the 4800 one sends a single frame of two halves padded to 20 characters.
// The lambda at the end turns the case name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayOccasionTest,
    ::testing::Values(
        // Product added: name above; quantity, unit and amount ending in column 20 below.
        OccasionCase{"product_9600", productAdded, P::TwoLine9600,
                     {"\x0C" "Cikolata Gofret", kLineChange, "2 AD            12,5"}, true},
        OccasionCase{"product_4800", productAdded, P::FortyChar4800,
                     {"Cikolata Gofret     " "2 AD 12,5TL         "}, true},
        OccasionCase{"product_2400", productAdded, P::SingleLine2400, {}, false},

        OccasionCase{"totals_9600", totals, P::TwoLine9600, {}, false},
        OccasionCase{"totals_4800", totals, P::FortyChar4800, {}, false},
        OccasionCase{"totals_2400", totals, P::SingleLine2400, {"\x18" "1.234.50"}, true},

        OccasionCase{"show_total_9600", showTotal, P::TwoLine9600,
                     {"\x0C" "ODENECEK TUTAR", kLineChange, "TOPLAM:     1.234,50"}, true},
        OccasionCase{"show_total_4800", showTotal, P::FortyChar4800,
                     {"ODENECEK TUTAR      " "TOPLAM: 1.234,50TL  "}, true},
        OccasionCase{"show_total_2400", showTotal, P::SingleLine2400, {}, false},

        OccasionCase{"cash_9600", cash, P::TwoLine9600,
                     {"\x0C" "NAKIT ODEME", kLineChange, "TOPLAM:     1.234,50"}, true},
        OccasionCase{"cash_4800", cash, P::FortyChar4800, {"NAKIT ODEME         " "TOPLAM: 1.234,50TL  "}, true},
        OccasionCase{"cash_2400", cash, P::SingleLine2400, {"\x18" "1.234.50"}, true},

        OccasionCase{"card_9600", card, P::TwoLine9600,
                     {"\x0C" "KREDI KARTI", kLineChange, "TOPLAM:     1.234,50"}, true},
        OccasionCase{"card_4800", card, P::FortyChar4800, {"KREDI KARTI         " "TOPLAM: 1.234,50TL  "}, true},
        OccasionCase{"card_2400", card, P::SingleLine2400, {"\x18" "1.234.50"}, true},

        // With change: the change right-aligned over the thank-you (9600, a message routine that
        // closes the port); the change screen stays on the 40-character display.
        OccasionCase{"change_9600", completedWithChange, P::TwoLine9600,
                     {"\x0C" "  PARA USTU: 15,50TL", kLineChange, "  TESEKKUR EDERIZ"}, false},
        OccasionCase{"change_4800", completedWithChange, P::FortyChar4800,
                     {"PARA USTU           " "15,50TL             "}, true},
        OccasionCase{"change_2400", completedWithChange, P::SingleLine2400, {"\x18" "1.234.50"}, true},

        OccasionCase{"no_change_9600", completedWithoutChange, P::TwoLine9600,
                     {"\x0C" "  TESEKKUR EDERIZ", kLineChange, "   Kavrena Market"}, false},
        OccasionCase{"no_change_4800", completedWithoutChange, P::FortyChar4800,
                     {"TESEKKUR EDERIZ     " "Kavrena Market      "}, false},
        OccasionCase{"no_change_2400", completedWithoutChange, P::SingleLine2400, {"\x18" "1.234.50"}, true},

        // Sale screen reset and start-up after login: the greeting.
        OccasionCase{"welcome_9600", nextCustomer, P::TwoLine9600,
                     {"\x0C" "    HOSGELDINIZ", kLineChange, "   Kavrena Market"}, false},
        OccasionCase{"welcome_4800", nextCustomer, P::FortyChar4800,
                     {"HOS GELDINIZ        " "Kavrena Market      "}, false},
        OccasionCase{"welcome_2400", nextCustomer, P::SingleLine2400, {"\x18" "0.00"}, false},

        OccasionCase{"closing_9600", closing, P::TwoLine9600,
                     {"\x0C" "      OFFLINE", kLineChange, "    KASA KAPALI"}, false},
        OccasionCase{"closing_4800", closing, P::FortyChar4800,
                     {"KASA KAPALI         " "www.zelvio.com.tr   "}, false},
        OccasionCase{"closing_2400", closing, P::SingleLine2400, {"\x18" "0.00"}, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PoleDisplay, LongTextsAreCutAfterTheThousandsSeparator)
{
    Fixture f(DisplayProtocol::TwoLine9600);
    // The name is cut at 20 characters, after "24". In the lower line "0,5 KI" takes 6 columns and
    // "1.234,5" takes 7, so 7 blanks between them bring the amount to column 20.
    f.display.productAdded(QStringLiteral("Çikolatalı Gofret 24x40gr"), Quantity::parseDb(u"0.5"),
                           QStringLiteral("KİLOGRAM"), Money::parseDb(u"1234.5"));
    EXPECT_EQ(showFrames(f.port.writes),
              showFrames({"\x0C" "Cikolatali Gofret 24", kLineChange, "0,5 KI       1.234,5"}));

    f.port.forget();
    // "PARA USTU: " has 11 characters and "1.234,50TL" has 10, together 21, so the last letter is
    // lost.
    f.display.saleCompleted(Money::parseDb(u"8765.5"), Money::parseDb(u"1234.5"));
    EXPECT_EQ(showFrames(f.port.writes),
              showFrames({"\x0C" "PARA USTU: 1.234,50T", kLineChange, "  TESEKKUR EDERIZ"}));
}

TEST(PoleDisplay, DisplayOffWritesNothingWhateverTheBaud)
{
    const Occasion occasions[] = {productAdded, totals, showTotal, cash, card, completedWithChange,
                                  completedWithoutChange, nextCustomer, closing};
    for (const DisplayProtocol protocol : {P::TwoLine9600, P::FortyChar4800, P::SingleLine2400, P::None}) {
        Fixture f(protocol);
        // Switched off after a successful greeting, so the silence below comes from the switch and
        // not from a missing greeting.
        f.display.setInUse(false);
        for (const Occasion &occasion : occasions)
            occasion(f.display);
        EXPECT_TRUE(f.port.writes.isEmpty()) << showFrames(f.port.writes);
        // Counts attempts as well as successes, so the port must not even be tried while the
        // display is off.
        EXPECT_EQ(f.port.opens, 0);
        EXPECT_EQ(f.display.state(), DisplayState::Off);
    }
}

TEST(PoleDisplay, OtherBaudRatesOpenAndCloseForTheMessagesAndSendNothing)
{
    Fixture f(DisplayProtocol::None);
    f.display.Display_Welcome();
    EXPECT_EQ(f.port.opens, 1);
    EXPECT_FALSE(f.port.isOpen());
    // The greeting counts as successful once the port opens, even though this protocol has no
    // frame to send.
    EXPECT_TRUE(f.display.CustomerDisplayCheck());
    f.display.Display_Tesekkur();
    f.display.Display_Tesekkur2(QStringLiteral("PARA ÜSTÜ: 5,00TL"));
    f.display.Display_Offline();
    // One open for the welcome and one for each of the three message routines since.
    EXPECT_EQ(f.port.opens, 4);
    EXPECT_FALSE(f.port.isOpen());

    f.port.forget();
    productAdded(f.display);
    cash(f.display);
    completedWithChange(f.display);
    // Unlike the message routines, the sale writes leave the port alone when the protocol has
    // nothing to send.
    EXPECT_EQ(f.port.opens, 0);
    EXPECT_TRUE(f.port.writes.isEmpty());
    EXPECT_TRUE(displayProtocolForBaudText(QStringLiteral("19200")) == DisplayProtocol::None);
}

TEST(PoleDisplay, BaudTextChoosesTheProtocol)
{
    EXPECT_EQ(displayProtocolForBaudText(QStringLiteral("9600")), DisplayProtocol::TwoLine9600);
    EXPECT_EQ(displayProtocolForBaudText(QStringLiteral("4800")), DisplayProtocol::FortyChar4800);
    EXPECT_EQ(displayProtocolForBaudText(QStringLiteral("2400")), DisplayProtocol::SingleLine2400);
    // "96000" starts with a known rate, so the whole text must match and not just its beginning.
    for (const char *other : {"19200", "Custom", "", "115200", "96000"})
        EXPECT_EQ(displayProtocolForBaudText(QString::fromLatin1(other)), DisplayProtocol::None) << other;
}

TEST(PoleDisplay, FailedGreetingSilencesTheSaleUntilTheNextGreetingOpens)
{
    // Built without Fixture, whose constructor would already have greeted successfully.
    RecordingDisplayPort port;
    PoleDisplay display(port);
    display.setProtocol(DisplayProtocol::TwoLine9600);
    display.setInUse(true);
    EXPECT_FALSE(display.CustomerDisplayCheck()); // nothing greeted yet: the sale writes nothing
    productAdded(display);
    EXPECT_EQ(port.opens, 0);

    port.openFails = true;
    display.greetNextCustomer();
    EXPECT_FALSE(display.CustomerDisplayCheck());
    EXPECT_EQ(display.state(), DisplayState::Unavailable);
    EXPECT_EQ(port.closes, 1); // closed after the failed open
    // Clears the counters but leaves openFails set. The zero opens below thus show that the sale
    // and the closing text do not try the port again after a failed greeting.
    port.forget();
    productAdded(display);
    cash(display);
    completedWithChange(display);
    closing(display);
    EXPECT_EQ(port.opens, 0);
    EXPECT_TRUE(port.writes.isEmpty());

    port.openFails = false;
    display.greetNextCustomer();
    EXPECT_TRUE(display.CustomerDisplayCheck());
    EXPECT_EQ(display.state(), DisplayState::Ready);
    port.forget();
    productAdded(display);
    // Upper text, line change and lower text: the sale writes again after the new greeting.
    EXPECT_EQ(port.writes.size(), 3);
}

TEST(PoleDisplay, WriteErrorClosesThePortAndTheSaleGoesOn)
{
    Fixture f(DisplayProtocol::TwoLine9600);
    // Attached after the fixture's greeting, so the change to Ready made there is not among the
    // recorded signals.
    QSignalSpy states(&f.display, &PoleDisplay::stateChanged);
    productAdded(f.display);
    ASSERT_TRUE(f.port.isOpen());

    f.port.failWrites = true;
    // The port is still open from the first product, so it is the write that fails here, not an
    // open.
    EXPECT_NO_THROW(productAdded(f.display));
    EXPECT_FALSE(f.port.isOpen());
    EXPECT_EQ(f.display.state(), DisplayState::Unavailable);
    EXPECT_TRUE(f.display.CustomerDisplayCheck()); // only a greeting decides that

    // The device is back: the next write opens the port again.
    f.port.failWrites = false;
    f.port.forget();
    cash(f.display);
    EXPECT_EQ(f.port.opens, 1);
    EXPECT_EQ(f.port.writes.size(), 3);
    EXPECT_EQ(f.display.state(), DisplayState::Ready);
    // The first product changed nothing, as the display was Ready already; the failed write and
    // the recovery give one signal each.
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states[0][0].value<DisplayState>(), DisplayState::Unavailable);
    EXPECT_EQ(states[1][0].value<DisplayState>(), DisplayState::Ready);
}

TEST(PoleDisplay, TillButtonsGreetAndCloseWhateverTheOnOffBox)
{
    RecordingDisplayPort port;
    PoleDisplay display(port);
    display.setProtocol(DisplayProtocol::SingleLine2400);
    // Calling the two routines directly gets past the in-use flag, whereas greetNextCustomer and
    // tillClosing write nothing when it is off.
    display.setInUse(false);
    display.Display_Welcome(); // "Kasa Açık"
    display.Display_Offline(); // "Kasa Kapalı"
    EXPECT_EQ(showFrames(port.writes), showFrames({"\x18" "0.00", "\x18" "0.00"}));
    EXPECT_FALSE(port.isOpen());
}

TEST(PoleDisplay, ClosingTextOnlyAfterASuccessfulGreeting)
{
    RecordingDisplayPort port;
    PoleDisplay display(port);
    display.setProtocol(DisplayProtocol::TwoLine9600);
    display.setInUse(true);
    // The display is in use but was never greeted, which is enough to keep the port closed.
    display.tillClosing();
    EXPECT_EQ(port.opens, 0);
}

} // namespace
} // namespace zelvio::devices
