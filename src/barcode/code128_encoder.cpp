#include "barcode/code128_encoder.h"

namespace zelvio::barcode {

namespace {

enum class CodeSet { A, B, C };

constexpr int CodeC = 99;
constexpr int CodeB = 100;
constexpr int CodeA = 101;
constexpr int Fnc1 = 102;
constexpr int StartA = 103;
constexpr int StartB = 104;
constexpr int StartC = 105;
constexpr int CheckModulus = 103;
constexpr char16_t StopCharacter = 0x00CC;

// The font puts symbol values on characters: 0 on "À" rather than on the blank, which a word
// processor may collapse or break a line at; 1-94 on "!"-"~"; the control values 95-105 on "Á"-"Ë".
QChar fontCharacter(int value)
{
    if (value == 0)
        return QChar(0x00C0);
    if (value <= 94)
        return QChar(value + 32);
    return QChar(value + 98);
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

class SymbolWriter {
public:
    SymbolWriter(int startValue, CodeSet set)
        : m_sum(startValue % CheckModulus), m_set(set)
    {
        m_out += fontCharacter(startValue);
    }

    void switchTo(CodeSet set, int changeValue)
    {
        if (m_set == set)
            return;
        put(changeValue);
        m_set = set;
    }

    // The check is the weighted sum modulo 103. Both the sum and the weight are kept reduced: the
    // plain sum passes the range of an int after some 6,400 characters, and a label text has no
    // length limit of its own.
    void put(int value)
    {
        m_out += fontCharacter(value);
        m_sum = (m_sum + value * m_weight) % CheckModulus;
        m_weight = (m_weight + 1) % CheckModulus;
    }

    QString finish()
    {
        m_out += fontCharacter(m_sum);
        m_out += QChar(StopCharacter);
        return m_out;
    }

private:
    QString m_out;
    int m_sum;
    int m_weight = 1;
    CodeSet m_set;
};

bool encodable(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c.unicode() > 127)
            return false;
    }
    return true;
}

void encodeData(const QString &text, SymbolWriter &writer)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (i + 1 < text.size() && isDigit(c) && isDigit(text[i + 1])) {
            writer.switchTo(CodeSet::C, CodeC);
            writer.put((c.unicode() - u'0') * 10 + (text[i + 1].unicode() - u'0'));
            i += 2;
        } else if (c.unicode() >= 32) {
            writer.switchTo(CodeSet::B, CodeB);
            // Set B values run from the blank (0) to DEL (95) in ASCII order.
            writer.put(c.unicode() - 32);
            ++i;
        } else {
            writer.switchTo(CodeSet::A, CodeA);
            // Set A puts the control characters after its 64 printable ones.
            writer.put(c.unicode() + 64);
            ++i;
        }
    }
}

} // namespace

QString TEncoder::Code128Auto(const QString &text) const
{
    if (!encodable(text))
        return {};
    const bool control = text.front().unicode() < 32;
    SymbolWriter writer(control ? StartA : StartB, control ? CodeSet::A : CodeSet::B);
    encodeData(text, writer);
    return writer.finish();
}

QString TEncoder::UCCEAN128(const QString &text) const
{
    if (!encodable(text))
        return {};
    // FNC1 right after the start marks the symbol as GS1.
    SymbolWriter writer(StartC, CodeSet::C);
    writer.put(Fnc1);
    encodeData(text, writer);
    return writer.finish();
}

} // namespace zelvio::barcode
