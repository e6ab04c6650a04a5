// libFuzzer target for the counter scale's stream parser: whatever bytes a scale (or a wrong
// device on its port) sends, the parser must neither crash nor grow without bound, and where the
// port cut the bytes must not change what is read.
//
// Input: byte 0 chooses the make (value mod 5) and the unit (value div 5, mod 2); byte 1 the size of
// the chunks (1 … 16) the rest is fed in; the rest is the stream.

#include "devices/scale_stream_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using zelvio::devices::ScaleMake;
using zelvio::devices::ScaleReading;
using zelvio::devices::ScaleStreamParser;
using zelvio::devices::WeightUnit;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkReading(const ScaleReading &r)
{
    check(!r.caption.isEmpty());
    check(r.caption.size() <= ScaleStreamParser::kMaxFrame + 1);
    check(r.hasWeight() == (r.weight > zelvio::util::Quantity()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const auto make = static_cast<ScaleMake>(data[0] % 5);
    const auto unit = (data[0] / 5) % 2 == 0 ? WeightUnit::Gram : WeightUnit::Kilogram;
    const qsizetype chunk = 1 + data[1] % 16;
    const QByteArrayView stream(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    ScaleStreamParser whole(make, unit);
    const QList<ScaleReading> once = whole.feed(stream);
    check(whole.pending().size() <= ScaleStreamParser::kMaxFrame);

    ScaleStreamParser pieces(make, unit);
    QList<ScaleReading> chunked;
    for (qsizetype from = 0; from < stream.size(); from += chunk) {
        chunked += pieces.feed(stream.sliced(from, qMin(chunk, stream.size() - from)));
        check(pieces.pending().size() <= ScaleStreamParser::kMaxFrame);
    }
    check(chunked == once);
    for (const ScaleReading &r : once)
        checkReading(r);
    return 0;
}
