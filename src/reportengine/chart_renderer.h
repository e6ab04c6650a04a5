#pragma once

#include "reportengine/prepared_report.h"
#include "reportengine/value.h"

#include <QRectF>
#include <vector>

namespace zelvio::reportengine {

class TextMeasurer;

struct ChartPoint {
    QString label;
    Value value;
};

// A chart object as vector primitives inside `box` (layout units): bars or a line over the points
// in their order, the zero line, each value above its bar or point in the object's display format,
// and the category below.
void renderChart(const ReportObject &object, const std::vector<ChartPoint> &points, const QRectF &box, int font,
                 TextMeasurer &measurer, std::vector<PageItem> &out);

} // namespace zelvio::reportengine
