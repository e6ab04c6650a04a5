#pragma once

#include "util/fixed_point.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace zelvio::devices {

// The makes of counter scale the settings offer ("TeraziMarka"); None is "SEÇİNİZ".
enum class ScaleMake { None, Tem, Dikomsan, CasSw, CasEr };
// The make for a box text ("TEM", "DİKOMSAN", "CAS SW", "CAS ER"); anything else is None.
ScaleMake scaleMakeFromText(const QString &text);

// "Tartım Ölçüsü": what the number a scale sends counts.
enum class WeightUnit { Gram, Kilogram };

// One accepted reading.
struct ScaleReading {
    // Kilograms. Zero when the scale is empty, negative below its tare.
    util::Quantity weight;
    // What the scale display shows: digits and a point, in kilograms ("001.250" as the scale sent
    // it; with the Gram unit the kilograms in shortest form, "1.25").
    QString caption;

    // Only a positive weight can be sold; an empty scale must not leave the last product's weight
    // behind for the next one.
    bool hasWeight() const { return weight > util::Quantity(); }
    bool operator==(const ScaleReading &) const = default;
};

// Assembles the readings of a counter scale from the bytes of its port, however the port cuts them
// into chunks: a reading split anywhere, several readings in one chunk, NUL bytes and noise between
// readings all give the same readings as the same bytes in one piece.
//
// Each make sends its readings as frames:
//  - CAS SW:   everything up to and including CR LF;
//  - DİKOMSAN: everything up to and including CR (an LF right after the CR belongs to that line);
//  - TEM:      from "+" up to and including the first "g" after it; bytes outside such a part are
//              noise, and a new "+" before the "g" starts the reading again;
//  - CAS ER:   a line up to and including LF, with the scale's "S" or "U" header letters in it
//              ("ST,GS,+001.250kg" CR LF, "US,…" while the weight settles);
//  - no make:  a line up to and including LF with a "U" in it.
// A frame is a reading when it is 9, 11 or 12 bytes long (CAS ER also 18, its whole line), and the
// digits and points in it, in order, form a number with a point. Every other frame is dropped and
// the display keeps its last reading. A frame longer than any reading is dropped without being
// stored, so noise cannot grow the buffer.
//
// The Gram unit: the number is read the same way (the point is the decimal point) and counts as
// grams; the weight is that divided by 1000, to whole grams, and the caption shows it in kilograms.
//
// A minus before the first digit makes the weight negative (below the tare).
class ScaleStreamParser {
public:
    explicit ScaleStreamParser(ScaleMake make = ScaleMake::None, WeightUnit unit = WeightUnit::Kilogram);

    // Takes the bytes of one chunk; returns the readings they complete, oldest first.
    QList<ScaleReading> feed(QByteArrayView chunk);
    // Forgets a partly received frame (the port was reopened).
    void reset();

    ScaleMake make() const { return m_make; }
    WeightUnit unit() const { return m_unit; }
    // The bytes of the frame being received.
    const QByteArray &pending() const { return m_frame; }

    // The longest frame kept; anything longer cannot be a reading.
    static constexpr qsizetype kMaxFrame = 64;

    // The reading a complete frame gives, if any (exposed for tests of the value rules).
    static std::optional<ScaleReading> readingOf(QByteArrayView frame, ScaleMake make, WeightUnit unit);

private:
    void take(char byte, QList<ScaleReading> &out);
    void takeByMake(char byte, QList<ScaleReading> &out);
    void append(char byte);
    void finish(QList<ScaleReading> &out);
    void drop();

    ScaleMake m_make;
    WeightUnit m_unit;
    QByteArray m_frame;
    bool m_overlong = false;
    // DİKOMSAN: the last byte was the CR ending a frame; an LF now belongs to it.
    bool m_afterCr = false;
    // DİKOMSAN: the frame ended by that CR is a reading only with its LF.
    bool m_waitingForLf = false;
    char m_previous = '\0';
};

} // namespace zelvio::devices

Q_DECLARE_METATYPE(zelvio::devices::ScaleReading)
