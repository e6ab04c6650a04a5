#pragma once

#include "reportengine/band_structure.h"
#include "reportengine/chart_renderer.h"
#include "reportengine/data_source.h"
#include "reportengine/expression.h"
#include "reportengine/layout_run.h"

#include <QHash>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zelvio::reportengine {

// The template bound to its data: every expression parsed once and its names resolved to data
// source columns, variables and aggregate slots; each band knows which aggregates it feeds and which
// it resets. Built once per layout; the layout then only evaluates.

struct Accumulator {
    AggregateFunction function = AggregateFunction::Sum;
    const Expression *expression = nullptr;
    int argument = -1; // node of the summed expression, -1 for COUNT
    std::int64_t count = 0;      // rows
    std::int64_t valueCount = 0; // rows with a value (AVG divides by these)
    Value sum;
    Value min, max;

    void reset();
    void feed(const EvalContext &context);
    Value result() const;
};

struct ChartSeries {
    std::shared_ptr<Expression> category;
    std::shared_ptr<Expression> value;
    std::vector<ChartPoint> points;
    QHash<QString, int> index;

    void reset()
    {
        points.clear();
        index.clear();
    }
    void feed(const EvalContext &context);
};

struct CompiledObject {
    const ReportObject *object = nullptr;
    std::vector<TextSegment> segments;   // text objects, and barcode texts
    std::shared_ptr<Expression> barcode; // a barcode's expression
    QString constantText;                // the text when it holds no expression
    bool constant = true;
    int font = -1;
    int chart = -1; // ChartSeries index
    int image = -1; // PreparedReport image index
    QRectF imageBox; // where a picture with kept aspect sits inside its object, in units from its corner
};

struct CompiledBand {
    const Band *band = nullptr;
    std::vector<CompiledObject> objects;
    std::vector<int> order;                // objects from top to bottom
    std::shared_ptr<Expression> condition; // group header
    int source = -1;                       // data bands: index into the sources
    int masterColumn = -1, detailColumn = -1;
    bool dynamicHeight = false; // stretches with its texts
    std::vector<int> feeds;      // accumulators summing this data band
    std::vector<int> chartFeeds; // chart series fed by this data band
    std::vector<int> owns;       // accumulators reset after this band prints
    std::vector<int> chartOwns;
    // Detail bands: the detail rows of each master key value.
    std::unordered_map<QString, std::vector<int>> detailRows;
};

struct CompiledPage {
    const ReportPage *page = nullptr;
    PageStructure structure;
    std::vector<CompiledBand> bands;
};

struct CompiledReport {
    std::vector<CompiledPage> pages;
    std::vector<const DataSource *> sources;
    std::vector<QString> sourceNames;
    std::vector<QString> variableNames;
    std::vector<std::shared_ptr<Expression>> variables;
    std::vector<Accumulator> accumulators;
    std::vector<ChartSeries> charts;
    bool usesTotalPages = false;
};

class TextMeasurer;

// Builds the bound form of `input`. Returns an empty `error` on success; else a Turkish reason that
// names the object or variable at fault. Pictures are loaded into `report`.
QString compileReport(const LayoutInput &input, TextMeasurer &measurer, CompiledReport &out, PreparedReport &report);

} // namespace zelvio::reportengine
