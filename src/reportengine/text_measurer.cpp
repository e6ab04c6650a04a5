/*
 * Breaks texts into lines and gives their widths and heights in layout units. A caller gets a font
 * index from fontIndex() first and passes it to measure(), which answers from the cache or has
 * layoutText() do the work. m_specs and m_fonts grow together, so one index serves both. A result
 * of measure() is a reference into the cache and ends when a later call empties it.
 */
#include "reportengine/text_measurer.h"

#include <QTextLayout>
#include <cmath>

namespace zelvio::reportengine {

namespace {

// A report of many thousands of distinct texts must not keep all of them: past this many the cache
// starts over.
constexpr size_t kCacheLimit = 50000;

float trimmedWidth(const QFontMetricsF &fm, QStringView text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return float(fm.horizontalAdvance(text.toString()));
}

} // namespace

QFont makeFont(const FontSpec &spec)
{
    QFont f(spec.family);
    // Rounded to whole pixels, with a floor of 1 because Qt takes no pixel size of 0.
    f.setPixelSize(qMax(1, int(std::lround(spec.size * kUnitsPerPoint))));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

int TextMeasurer::fontIndex(const FontSpec &spec)
{
    for (size_t i = 0; i < m_specs.size(); ++i) {
        if (m_specs[i] == spec)
            return int(i);
    }
    FontEntry e;
    e.font = makeFont(spec);
    const QFontMetricsF fm(e.font);
    e.ascent = float(fm.ascent());
    e.lineSpacing = float(fm.lineSpacing());
    m_specs.push_back(spec);
    m_fonts.push_back(std::move(e));
    return int(m_specs.size()) - 1;
}

const MeasuredText &TextMeasurer::measure(int font, const QString &text, float width, bool wrap)
{
    // Without wrapping the width plays no part, so one entry under -1 serves them. Wrapped widths
    // are rounded: 100.2 and 100.4 share key 100 and the first layout made.
    Key key{font, wrap ? int(std::lround(width)) : -1, text};
    auto it = m_cache.find(key);
    if (it != m_cache.end())
        return it->second;
    if (m_cache.size() >= kCacheLimit)
        m_cache.clear();
    MeasuredText m = layoutText(font, text, width, wrap);
    return m_cache.emplace(std::move(key), std::move(m)).first->second;
}

MeasuredText TextMeasurer::layoutText(int font, const QString &text, float width, bool wrap) const
{
    const FontEntry &f = m_fonts[size_t(font)];
    const QFontMetricsF fm(f.font);
    MeasuredText out;
    if (!wrap || width <= 0) {
        // Yields at least one line, on which textWidth() relies: "a\n" gives "a" and an empty
        // line.
        qsizetype start = 0;
        while (true) {
            qsizetype end = text.indexOf(u'\n', start);
            const bool last = end < 0;
            if (last)
                end = text.size();
            qsizetype len = end - start;
            if (len > 0 && text[start + len - 1] == u'\r')
                --len;
            out.lines.push_back({start, len, trimmedWidth(fm, QStringView(text).mid(start, len))});
            if (last)
                break;
            start = end + 1;
        }
    } else {
        QString t = text;
        // One character for one, so positions in `t` are also valid in `text`; QTextLayout breaks
        // at this separator but not at "\n".
        t.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(t, f.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            qsizetype len = line.textLength();
            while (len > 0 && (t[line.textStart() + len - 1].isSpace()))
                --len;
            out.lines.push_back({line.textStart(), len, float(line.naturalTextWidth())});
        }
        layout.endLayout();
        if (out.lines.empty())
            out.lines.push_back({0, 0, 0});
    }
    out.height = float(out.lines.size()) * f.lineSpacing;
    return out;
}

} // namespace zelvio::reportengine
