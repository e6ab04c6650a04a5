// Writes the program's built-in chime: a rising major arpeggio with bell-like decay, 16-bit mono PCM.
// Usage: zelvio_make_chime <output.wav>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 22050;

void putLe(std::ofstream &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.wav>\n", argv[0]);
        return 2;
    }

    struct Note {
        double startSeconds;
        double frequency;
    };
    // C5, E5, G5, C6: each note rings on while the next one starts, as a bell would.
    const Note notes[] = {{0.00, 523.25}, {0.12, 659.25}, {0.24, 783.99}, {0.36, 1046.50}};
    const double length = 1.1;
    std::vector<double> mix(static_cast<std::size_t>(length * kRate), 0.0);

    for (const Note &note : notes) {
        const auto first = static_cast<std::size_t>(note.startSeconds * kRate);
        for (std::size_t i = first; i < mix.size(); ++i) {
            const double t = static_cast<double>(i - first) / kRate;
            const double attack = std::min(1.0, t / 0.005); // avoids a click at the onset
            const double envelope = attack * std::exp(-t * 4.5);
            const double w = 2.0 * std::numbers::pi * note.frequency * t;
            mix[i] += envelope * (std::sin(w) + 0.35 * std::sin(2.0 * w) + 0.12 * std::sin(3.0 * w));
        }
    }

    double peak = 0.0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    const double scale = peak > 0.0 ? 0.7 * 32767.0 / peak : 0.0;

    std::ofstream out(argv[1], std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    const auto dataBytes = static_cast<std::uint32_t>(mix.size() * 2);
    out.write("RIFF", 4);
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    putLe(out, 16, 4);        // PCM header size
    putLe(out, 1, 2);         // PCM
    putLe(out, 1, 2);         // mono
    putLe(out, kRate, 4);
    putLe(out, kRate * 2, 4); // bytes per second
    putLe(out, 2, 2);         // block align
    putLe(out, 16, 2);        // bits per sample
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (double s : mix) {
        const auto sample = static_cast<std::int16_t>(std::lround(s * scale));
        putLe(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out ? 0 : 1;
}
