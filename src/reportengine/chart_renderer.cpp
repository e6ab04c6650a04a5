/*
 * Lays out a bar or line chart as page items, appended to out without clearing what is already
 * there. The value range sets the vertical scale, each point gets an equal slot of the width, and
 * the measured text widths centre the texts in their slots. With no points, or a box not taller
 * than two text lines, nothing is drawn.
 */
#include "reportengine/chart_renderer.h"
#include "reportengine/display_format.h"
#include "reportengine/text_measurer.h"

namespace zelvio::reportengine {

namespace {

constexpr QRgb kDefaultSeries = 0xff4472c4;

} // namespace

void renderChart(const ReportObject &object, const std::vector<ChartPoint> &points, const QRectF &box, int font,
                 TextMeasurer &measurer, std::vector<PageItem> &out)
{
    const QRgb ink = object.color.rgba();
    const QRgb series = object.fill.isValid() ? object.fill.rgba() : kDefaultSeries;
    const float lineH = measurer.lineSpacing(font);
    const float ascent = measurer.ascent(font);
    // Room for the value texts above and the category texts below.
    const float top = float(box.top()) + lineH;
    const float bottom = float(box.bottom()) - lineH;
    if (points.empty() || bottom <= top)
        return;

    // Starting both at 0 keeps the zero line inside the chart: values 5 and 8 give a range of 0 to
    // 8.
    double lo = 0, hi = 0;
    for (const ChartPoint &p : points) {
        lo = qMin(lo, p.value.toDouble());
        hi = qMax(hi, p.value.toDouble());
    }
    // All values are 0 here; a range of 1 avoids a division by zero and puts the zero line at the
    // bottom.
    if (hi == lo)
        hi = lo + 1;
    // y grows downwards, so lo lands on bottom and hi on top. With a range of 0 to 10, top 20 and
    // bottom 120, the value 5 gives 70.
    auto yOf = [&](double v) { return float(bottom - (v - lo) / (hi - lo) * (bottom - top)); };
    const float zero = yOf(0);
    const float slot = float(box.width()) / float(points.size());
    const float thin = float(kUnitsPerPoint) * 0.5f;

    out.push_back(LineItem{float(box.left()), zero, float(box.right()), zero, thin, ink});
    float prevX = 0, prevY = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double v = points[i].value.toDouble();
        const float cx = float(box.left()) + slot * (float(i) + 0.5f);
        const float vy = yOf(v);
        if (object.chartKind == ChartKind::Bars) {
            const float bw = slot * 0.7f;
            out.push_back(RectItem{cx - bw / 2, qMin(vy, zero), bw, qAbs(zero - vy), series});
        } else {
            if (i > 0)
                out.push_back(LineItem{prevX, prevY, cx, vy, float(kUnitsPerPoint) * 1.5f, series});
            const float dot = float(kUnitsPerPoint) * 3;
            out.push_back(RectItem{cx - dot / 2, vy - dot / 2, dot, dot, series});
            prevX = cx;
            prevY = vy;
        }
        const QString valueText = formatValue(points[i].value, object.format);
        const float vw = measurer.textWidth(font, valueText);
        // For a negative value the text stands above the zero line; lineH - ascent leaves room for
        // descenders.
        const float valueBase = (v >= 0 ? qMin(vy, zero) : zero) - (lineH - ascent) - thin;
        out.push_back(TextItem{cx - vw / 2, valueBase, quint16(font), ink, valueText});
        const float lw = measurer.textWidth(font, points[i].label);
        out.push_back(TextItem{cx - lw / 2, bottom + ascent, quint16(font), ink, points[i].label});
    }
}

} // namespace zelvio::reportengine
