/*
 * Cuts a scale's byte stream into frames and turns the readable ones into weights. feed() passes
 * the bytes one at a time to takeByMake, which knows how each make ends a frame; finish() then has
 * readingOf check length, header and number, and clears the buffer. An unfinished frame stays
 * buffered between calls, so a reading may arrive split over several chunks. reset() forgets such
 * a partial frame but keeps the make and the unit.
 */
#include "devices/scale_stream_parser.h"

#include <optional>

namespace zelvio::devices {

ScaleMake scaleMakeFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t == u"TEM")
        return ScaleMake::Tem;
    if (t == u"DİKOMSAN")
        return ScaleMake::Dikomsan;
    if (t == u"CAS SW")
        return ScaleMake::CasSw;
    if (t == u"CAS ER")
        return ScaleMake::CasEr;
    return ScaleMake::None;
}

namespace {

constexpr qsizetype kCasErLineLength = 18;

bool isReadingLength(qsizetype length, ScaleMake make)
{
    // The length counts the end bytes too, since they are appended before finish() runs.
    if (length == 9 || length == 11 || length == 12)
        return true;
    return make == ScaleMake::CasEr && length == kCasErLineLength;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// CAS ER lines carry "ST"/"US" and "GS" headers; without make only the "U" marks a reading.
bool hasHeader(QByteArrayView frame, ScaleMake make)
{
    if (make == ScaleMake::CasEr)
        return frame.contains('S') || frame.contains('U');
    if (make == ScaleMake::None)
        return frame.contains('U');
    return true;
}

} // namespace

ScaleStreamParser::ScaleStreamParser(ScaleMake make, WeightUnit unit)
    : m_make(make)
    , m_unit(unit)
{
    m_frame.reserve(kMaxFrame);
}

std::optional<ScaleReading> ScaleStreamParser::readingOf(QByteArrayView frame, ScaleMake make, WeightUnit unit)
{
    if (!isReadingLength(frame.size(), make) || !hasHeader(frame, make))
        return std::nullopt;
    QString value;
    bool negative = false;
    // Digits and dots are collected and other characters skipped; a minus counts only ahead of the
    // first of them. In grams, "+01250.0g" gives "01250.0" and so a weight of 1.25.
    for (const char c : frame) {
        if (isDigit(c) || c == '.')
            value.append(QLatin1Char(c));
        else if (c == '-' && value.isEmpty())
            negative = true;
    }
    if (!value.contains(u'.'))
        return std::nullopt;
    // "1.2.3" or a lone "." is no number: dropped like any unreadable frame.
    const std::optional<util::Quantity> number = util::Quantity::tryParseDb(value);
    if (!number)
        return std::nullopt;

    ScaleReading reading;
    if (unit == WeightUnit::Gram) {
        reading.weight = number->dividedBy(1000);
        // Taken from the absolute value because the minus is put in front further down.
        reading.caption = reading.weight.abs().toDbText();
    } else {
        reading.weight = *number;
        reading.caption = value;
    }
    if (negative) {
        reading.weight = -reading.weight;
        reading.caption.prepend(u'-');
    }
    return reading;
}

QList<ScaleReading> ScaleStreamParser::feed(QByteArrayView chunk)
{
    QList<ScaleReading> out;
    for (const char byte : chunk) {
        // The port of the scale's own program threw NUL bytes away; some adapters send them when
        // the line idles.
        if (byte != '\0')
            take(byte, out);
    }
    return out;
}

void ScaleStreamParser::reset()
{
    drop();
    m_afterCr = false;
    m_waitingForLf = false;
    m_previous = '\0';
}

void ScaleStreamParser::append(char byte)
{
    if (m_frame.size() >= kMaxFrame) {
        // The flag stays set until drop(), so finish() discards the whole frame instead of reading
        // a cut-off number.
        m_overlong = true;
        return;
    }
    m_frame.append(byte);
}

void ScaleStreamParser::drop()
{
    m_frame.clear();
    m_overlong = false;
}

void ScaleStreamParser::finish(QList<ScaleReading> &out)
{
    if (!m_overlong) {
        if (auto reading = readingOf(m_frame, m_make, m_unit))
            out.append(*reading);
    }
    drop();
}

void ScaleStreamParser::take(char byte, QList<ScaleReading> &out)
{
    takeByMake(byte, out);
    // Updated last, because CasSw compares the current byte with the one before it to find CR LF.
    m_previous = byte;
}

void ScaleStreamParser::takeByMake(char byte, QList<ScaleReading> &out)
{
    switch (m_make) {
    case ScaleMake::CasSw:
        append(byte);
        if (byte == '\n' && m_previous == '\r')
            finish(out);
        break;

    case ScaleMake::Dikomsan:
        // The byte after a CR decides: an LF completes a waiting frame, or is swallowed if that
        // frame was already finished; any other byte drops a waiting frame and starts a new one.
        if (m_afterCr) {
            m_afterCr = false;
            if (byte == '\n') {
                if (m_waitingForLf) {
                    m_waitingForLf = false;
                    append(byte);
                    finish(out);
                }
                return;
            }
            if (m_waitingForLf) {
                m_waitingForLf = false;
                drop();
            }
        }
        append(byte);
        if (byte == '\r') {
            m_afterCr = true;
            // With the CR counted, 8 or 10 bytes become a valid 9 or 11 once an LF is added, so
            // those wait; other lengths are finished at once.
            if (!m_overlong && !isReadingLength(m_frame.size(), m_make)
                && isReadingLength(m_frame.size() + 1, m_make)) {
                m_waitingForLf = true; // a reading only if the LF follows
            } else {
                finish(out);
            }
        }
        break;

    case ScaleMake::Tem:
        // A "+" starts afresh even in mid-frame; bytes between a closing "g" and the next "+" are
        // ignored because the buffer is empty.
        if (byte == '+') {
            drop();
            append(byte);
        } else if (!m_frame.isEmpty()) {
            append(byte);
            if (byte == 'g')
                finish(out);
        }
        break;

    case ScaleMake::CasEr:
    case ScaleMake::None:
        append(byte);
        if (byte == '\n')
            finish(out);
        break;
    }
}

} // namespace zelvio::devices
