#pragma once

#include "reportengine/report_template.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <unordered_map>
#include <vector>

namespace zelvio::reportengine {

// The font an item is drawn with: sized in layout units (pixel size = points x 10), unhinted, so
// that a text measures the same on every device and the painter draws exactly what was measured.
QFont makeFont(const FontSpec &spec);

struct TextLine {
    qsizetype start = 0;
    qsizetype length = 0;
    float width = 0; // layout units, without trailing blanks
};

struct MeasuredText {
    std::vector<TextLine> lines;
    float height = 0; // lines x line spacing
};

// Measures texts for the layout. A banded report is limited by text measuring, and the same texts
// come back row after row (units, dates, totals), so each distinct (font, text, width) is measured
// once per preparation.
class TextMeasurer {
public:
    // The font's index in fonts(); the same spec gives the same index.
    int fontIndex(const FontSpec &spec);
    const std::vector<FontSpec> &fonts() const { return m_specs; }
    float ascent(int font) const { return m_fonts[size_t(font)].ascent; }
    float lineSpacing(int font) const { return m_fonts[size_t(font)].lineSpacing; }

    // Lines of `text` (line breaks as "\n") in a box `width` units wide; without `wrap` a line ends
    // only at a line break.
    const MeasuredText &measure(int font, const QString &text, float width, bool wrap);
    float textWidth(int font, const QString &text) { return measure(font, text, 0, false).lines.front().width; }

    size_t cachedTexts() const { return m_cache.size(); }

private:
    struct FontEntry {
        QFont font;
        float ascent = 0;
        float lineSpacing = 0;
    };
    struct Key {
        int font;
        int width;
        QString text;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &k) const { return qHash(k.text, size_t(k.font) * 31 + size_t(k.width)); }
    };

    MeasuredText layoutText(int font, const QString &text, float width, bool wrap) const;

    std::vector<FontSpec> m_specs;
    std::vector<FontEntry> m_fonts;
    std::unordered_map<Key, MeasuredText, KeyHash> m_cache;
};

} // namespace zelvio::reportengine
