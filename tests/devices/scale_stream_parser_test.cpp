#include "devices/scale_stream_parser.h"

#include "qt_printers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace zelvio::devices {
namespace {

using util::Quantity;

// A byte string with the NUL bytes of the literal kept.
template <qsizetype N>
QByteArray B(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

// Readings as "caption=weight" texts, so that a failure shows them.
std::vector<std::string> texts(const QList<ScaleReading> &readings)
{
    std::vector<std::string> out;
    for (const ScaleReading &r : readings)
        out.push_back((r.caption + u'=' + r.weight.toDbText()).toStdString());
    return out;
}

std::vector<std::string> feedWhole(ScaleMake make, WeightUnit unit, const QByteArray &stream)
{
    ScaleStreamParser parser(make, unit);
    return texts(parser.feed(stream));
}

std::vector<std::string> feedInChunks(ScaleMake make, WeightUnit unit, const QByteArray &stream,
                                      const QList<qsizetype> &cuts)
{
    ScaleStreamParser parser(make, unit);
    QList<ScaleReading> readings;
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        readings += parser.feed(QByteArrayView(stream).sliced(from, cut - from));
        from = cut;
    }
    readings += parser.feed(QByteArrayView(stream).sliced(from));
    return texts(readings);
}

struct LineCase {
    const char *name;
    ScaleMake make;
    WeightUnit unit;
    QByteArray stream;
    std::vector<std::string> expected;
};

class ScaleLineTest : public ::testing::TestWithParam<LineCase> {};

// Every case also holds when its bytes arrive one by one, or cut in two anywhere: where the port
// cut the stream must never change what is read.
TEST_P(ScaleLineTest, ReadsTheSameHoweverTheStreamIsCut)
{
    const LineCase &c = GetParam();
    EXPECT_EQ(feedWhole(c.make, c.unit, c.stream), c.expected);

    QList<qsizetype> everyByte;
    for (qsizetype i = 1; i < c.stream.size(); ++i)
        everyByte.append(i);
    EXPECT_EQ(feedInChunks(c.make, c.unit, c.stream, everyByte), c.expected) << "byte by byte";

    for (qsizetype cut = 1; cut < c.stream.size(); ++cut)
        EXPECT_EQ(feedInChunks(c.make, c.unit, c.stream, {cut}), c.expected) << "cut at " << cut;
}

constexpr auto Kg = WeightUnit::Kilogram;
constexpr auto G = WeightUnit::Gram;
using M = ScaleMake;
using V = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Makes, ScaleLineTest,
    ::testing::Values(
        // CAS SW: up to CR LF; 9, 11 or 12 bytes.
        LineCase{"cassw_9", M::CasSw, Kg, B("  1.250\r\n"), V{"1.250=1.25"}},
        LineCase{"cassw_10_dropped", M::CasSw, Kg, B("   1.250\r\n"), V{}},
        LineCase{"cassw_11", M::CasSw, Kg, B("ST 01.250\r\n"), V{"01.250=1.25"}},
        LineCase{"cassw_12", M::CasSw, Kg, B("ST,+01.250\r\n"), V{"01.250=1.25"}},
        LineCase{"cassw_no_point_dropped", M::CasSw, Kg, B("  01250\r\n"), V{}},
        LineCase{"cassw_two_points_dropped", M::CasSw, Kg, B("1.2.5.0\r\n"), V{}},
        LineCase{"cassw_cr_alone_does_not_end", M::CasSw, Kg, B("  1.2\r50\r\n"), V{}},
        // A "U" inside the line no longer cuts it: the line end decides, as with a whole line.
        LineCase{"cassw_u_inside", M::CasSw, Kg, B("US 01.250\r\n"), V{"01.250=1.25"}},
        LineCase{"cassw_stream", M::CasSw, Kg, B("  1.250\r\n\0\0  1.255\r\n#?\r\n  2.000\r\n"),
                 V{"1.250=1.25", "1.255=1.255", "2.000=2"}},

        // DİKOMSAN: up to CR; an LF after the CR belongs to that line.
        LineCase{"dikomsan_cr", M::Dikomsan, Kg, B("  01.250\r"), V{"01.250=1.25"}},
        LineCase{"dikomsan_crlf_counts_lf", M::Dikomsan, Kg, B("  1.250\r\n"), V{"1.250=1.25"}},
        LineCase{"dikomsan_crlf_stream", M::Dikomsan, Kg, B("   01.250\r\n  02.500\r\n  0.750\r\n"),
                 V{"01.250=1.25", "02.500=2.5", "0.750=0.75"}},
        LineCase{"dikomsan_10_dropped", M::Dikomsan, Kg, B("   01.250\r"), V{}},
        LineCase{"dikomsan_lf_alone_not_an_end", M::Dikomsan, Kg, B(" 1.2\n50\r"), V{}},

        // TEM: from "+" to the first "g"; what lies outside is noise.
        LineCase{"tem_9", M::Tem, Kg, B("+01.250kg"), V{"01.250=1.25"}},
        LineCase{"tem_12_with_noise", M::Tem, Kg, B("\r\nxx+ 001.250 kg\r\n"), V{"001.250=1.25"}},
        LineCase{"tem_10_dropped", M::Tem, Kg, B("+001.250kg"), V{}},
        LineCase{"tem_new_plus_restarts", M::Tem, Kg, B("+9+01.250kg"), V{"01.250=1.25"}},
        LineCase{"tem_stream", M::Tem, Kg, B("+01.250kg\r\n+01.300kg\r\n\0+ 00.000 kg\r\n"),
                 V{"01.250=1.25", "01.300=1.3", "00.000=0"}},

        // CAS ER: whole lines with the scale's header letters; 18 is the scale's own line.
        LineCase{"caser_whole_line_18", M::CasEr, Kg, B("ST,GS,+001.250kg\r\n"), V{"001.250=1.25"}},
        LineCase{"caser_unsettled", M::CasEr, Kg, B("US,GS,+001.260kg\r\n"), V{"001.260=1.26"}},
        LineCase{"caser_11", M::CasEr, Kg, B("ST 01.250\r\n"), V{"01.250=1.25"}},
        LineCase{"caser_no_header_dropped", M::CasEr, Kg, B("XX,XX,+001.250kg\r\n"), V{}},
        LineCase{"caser_17_dropped", M::CasEr, Kg, B("ST,GS,+01.250kg\r\n"), V{}},
        LineCase{"caser_stream_with_noise", M::CasEr, Kg,
                 B("GS,+001\r\nST,GS,+001.250kg\r\n\0\0\xFF\r\nST,GS,+001.500kg\r\n"),
                 V{"001.250=1.25", "001.500=1.5"}},

        // No make chosen: only "U" marks a reading.
        LineCase{"nomake_u", M::None, Kg, B("U 001.250\r\n"), V{"001.250=1.25"}},
        LineCase{"nomake_without_u", M::None, Kg, B("S 001.250\r\n"), V{}},

        // An empty scale and a weight below the tare are readings without a weight to sell.
        LineCase{"zero", M::CasSw, Kg, B("  0.000\r\n"), V{"0.000=0"}},
        LineCase{"below_tare", M::CasEr, Kg, B("ST,GS,-000.250kg\r\n"), V{"-000.250=-0.25"}},

        // Gram: the number counts grams; weight and caption in kilograms, to whole grams.
        LineCase{"gram", M::CasSw, G, B("01250.0\r\n"), V{"1.25=1.25"}},
        LineCase{"gram_rounds_to_whole_grams", M::CasSw, G, B("  500.5\r\n"), V{"0.501=0.501"}},
        LineCase{"gram_below_half_a_gram_is_zero", M::CasSw, G, B("  000.4\r\n"), V{"0=0"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScaleStreamParser, RandomChunksGiveTheReadingsOfTheWholeStream)
{
    struct Stream {
        ScaleMake make;
        QByteArray bytes;
    };
    const Stream streams[] = {
        {M::CasSw, B("  1.250\r\n#\0\r\n  1.260\r\nnoise\r\n  1.270\r\n")},
        {M::Dikomsan, B("   01.250\r\n\0  01.260\r   01.270\r\n")},
        {M::Tem, B("+01.250kg\r\n~~+01.260kg\0+01.270kg")},
        {M::CasEr, B("ST,GS,+001.250kg\r\nUS,GS,+001.260kg\r\n\0\0ST,GS,+001.270kg\r\n")},
    };
    QRandomGenerator random(20240611);
    for (const Stream &s : streams) {
        const auto whole = feedWhole(s.make, Kg, s.bytes);
        ASSERT_EQ(whole.size(), 3u) << int(s.make);
        for (int round = 0; round < 200; ++round) {
            QList<qsizetype> cuts;
            for (qsizetype i = 1; i < s.bytes.size(); ++i) {
                if (random.bounded(4) == 0)
                    cuts.append(i);
            }
            ASSERT_EQ(feedInChunks(s.make, Kg, s.bytes, cuts), whole) << int(s.make) << " round " << round;
        }
    }
}

TEST(ScaleStreamParser, NoiseCannotGrowTheBuffer)
{
    for (const ScaleMake make : {M::CasSw, M::Dikomsan, M::Tem, M::CasEr, M::None}) {
        ScaleStreamParser parser(make, Kg);
        const QByteArray noise(10000, 'x');
        EXPECT_TRUE(parser.feed(QByteArray("+") + noise).isEmpty());
        EXPECT_LE(parser.pending().size(), ScaleStreamParser::kMaxFrame);
    }
    // An overlong frame is dropped as a whole; the reading after its end is read.
    ScaleStreamParser parser(M::CasSw, Kg);
    EXPECT_EQ(texts(parser.feed(QByteArray(500, '7') + "  1.250\r\n  1.260\r\n")), V{"1.260=1.26"});
}

TEST(ScaleStreamParser, ResetForgetsAPartialFrame)
{
    ScaleStreamParser parser(M::CasSw, Kg);
    EXPECT_TRUE(parser.feed("  1.2").isEmpty());
    parser.reset();
    EXPECT_TRUE(parser.pending().isEmpty());
    EXPECT_EQ(texts(parser.feed("  1.250\r\n")), V{"1.250=1.25"});
}

TEST(ScaleStreamParser, ReadingsWithoutWeightToSell)
{
    ScaleReading r;
    r.weight = Quantity::parseDb(u"1.25");
    EXPECT_TRUE(r.hasWeight());
    r.weight = Quantity();
    EXPECT_FALSE(r.hasWeight());
    r.weight = Quantity::parseDb(u"-0.25");
    EXPECT_FALSE(r.hasWeight());
}

TEST(ScaleStreamParser, MakeFromTheBoxText)
{
    EXPECT_EQ(scaleMakeFromText(QStringLiteral("TEM")), M::Tem);
    EXPECT_EQ(scaleMakeFromText(QStringLiteral("DİKOMSAN")), M::Dikomsan);
    EXPECT_EQ(scaleMakeFromText(QStringLiteral("CAS SW")), M::CasSw);
    EXPECT_EQ(scaleMakeFromText(QStringLiteral("CAS ER")), M::CasEr);
    EXPECT_EQ(scaleMakeFromText(QStringLiteral("SEÇİNİZ")), M::None);
    EXPECT_EQ(scaleMakeFromText(QString()), M::None);
}

} // namespace
} // namespace zelvio::devices
