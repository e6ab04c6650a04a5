/*
 * Checks a report template against its data sources and builds the CompiledReport, and also
 * gathers the values of totals and charts as rows are fed in. The Compiler takes the sources
 * first, then the variables, then the pages, because names used in a page are looked up in the
 * first two. Bands refer to accumulators and chart series by index, as those vectors grow during
 * compiling. The first error stops the run and is returned as text. Accumulator and ChartSeries
 * take one row per feed call.
 */
#include "reportengine/compiled_report.h"
#include "reportengine/text_measurer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <functional>

namespace zelvio::reportengine {

// Clears the collected values so a new run of rows can start; function, expression and argument
// stay as compiled.
void Accumulator::reset()
{
    count = valueCount = 0;
    sum = min = max = Value();
}

// count takes in each row, valueCount only rows whose argument is not null. For 10, null and 20
// that is 3 and 2, with a sum of 30 and so an average of 15.
void Accumulator::feed(const EvalContext &context)
{
    ++count;
    if (argument < 0)
        return;
    const Value v = expression->evaluate(context, argument);
    if (v.isNull())
        return;
    // Min and Max go through compare and skip the number check below, so they are not limited to
    // numbers.
    if (function == AggregateFunction::Min || function == AggregateFunction::Max) {
        if (valueCount == 0 || (function == AggregateFunction::Min ? compare(v, min) < 0 : compare(v, max) > 0))
            (function == AggregateFunction::Min ? min : max) = v;
        ++valueCount;
        return;
    }
    const auto number = v.toNumber();
    if (!number)
        throw EvalError(QStringLiteral("Toplanan değer sayı değil: \"%1\"").arg(v.toText()));
    // The first value replaces sum, because reset leaves an empty Value there and not 0.
    sum = valueCount == 0 ? *number : add(sum, *number);
    ++valueCount;
}

// Without any values Sum gives 0, while Avg, Min and Max give an empty Value. Count reports rows,
// those with a null argument included.
Value Accumulator::result() const
{
    switch (function) {
    case AggregateFunction::Sum:
        return valueCount == 0 ? Value(std::int64_t(0)) : sum;
    case AggregateFunction::Count:
        return Value(count);
    case AggregateFunction::Avg:
        return valueCount == 0 ? Value() : divide(sum, Value(valueCount));
    case AggregateFunction::Min:
        return min;
    case AggregateFunction::Max:
        return max;
    }
    return Value();
}

// Adds the row to the point of its category or opens a new one, so points stand in order of first
// appearance: A 5, B 2, A 3 leaves A 8 and B 2. index maps each label to its place in points, and
// the two must change together.
void ChartSeries::feed(const EvalContext &context)
{
    const QString label = category->evaluate(context).toText();
    Value v = value->evaluate(context);
    const auto number = v.toNumber();
    if (!number)
        throw EvalError(QStringLiteral("Grafik değeri sayı değil: \"%1\"").arg(v.toText()));
    auto it = index.constFind(label);
    if (it == index.constEnd()) {
        index.insert(label, int(points.size()));
        points.push_back({label, *number});
    } else {
        ChartPoint &p = points[size_t(*it)];
        p.value = add(p.value, *number);
    }
}

namespace {

// Ignores case and returns the first match, or -1 when there is none.
int indexOfName(const std::vector<QString> &names, const QString &name)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Serves for one compile: run appends to m_out and m_report, and m_error keeps the first failure.
// The compile methods return false after fail has stored a reason, while bind hands its reason
// back as text for the caller to prefix. m_out keeps pointers to pages, bands and objects of the
// template, so the template must outlive it.
class Compiler {
public:
    Compiler(const LayoutInput &input, TextMeasurer &measurer, CompiledReport &out, PreparedReport &report)
        : m_in(input), m_measurer(measurer), m_out(out), m_report(report)
    {
    }

    QString run()
    {
        for (const auto &[name, source] : m_in.sources) {
            m_out.sources.push_back(source);
            m_out.sourceNames.push_back(name);
        }
        if (!compileVariables())
            return m_error;
        for (const ReportPage &page : m_in.report.pages) {
            if (!compilePage(page))
                return m_error;
        }
        for (const auto &v : m_out.variables)
            m_out.usesTotalPages = m_out.usesTotalPages || v->usesBuiltin(Builtin::TotalPages);
        return QString();
    }

private:
    // Where an expression stands. The default, used for variables, has no page, which works
    // because bind reads page only after the aggregates check.
    struct Scope {
        bool aggregates = false;
        CompiledPage *page = nullptr;
        int owner = -1; // band index within the page
    };

    bool fail(const QString &what)
    {
        if (m_error.isEmpty())
            m_error = what;
        return false;
    }

    bool compileVariables()
    {
        std::vector<Variable> vars = m_in.report.variables;
        // A variable given by the caller replaces the expression of the template's variable of the
        // same name, case ignored; one without a match is added at the end.
        for (const Variable &v : m_in.variables) {
            auto it = std::find_if(vars.begin(), vars.end(),
                                   [&](const Variable &x) { return x.name.compare(v.name, Qt::CaseInsensitive) == 0; });
            if (it != vars.end())
                it->expression = v.expression;
            else
                vars.push_back(v);
        }
        // All names are gathered before the first bind, so a variable may refer to one that comes
        // after it. An empty expression stands for an empty text.
        for (const Variable &v : vars) {
            m_out.variableNames.push_back(v.name);
            QString why;
            const QString text = v.expression.trimmed();
            std::shared_ptr<Expression> e = text.isEmpty() ? Expression::parse(QStringLiteral("''"), &why) : Expression::parse(text, &why);
            if (!e && text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\'')) {
                // A text quoted by hand without doubling the quotes inside ('Ali's'): what the caller
                // meant is the text between the outer quotes, printed as it is.
                e = Expression::parse(quotedText(text.mid(1, text.size() - 2)), &why);
            }
            if (!e)
                return fail(QStringLiteral("%1 değişkeni: %2 (%3)").arg(v.name, why, v.expression));
            m_out.variables.push_back(std::move(e));
        }
        for (size_t i = 0; i < m_out.variables.size(); ++i) {
            const QString why = bind(*m_out.variables[i], Scope{});
            if (!why.isEmpty())
                return fail(QStringLiteral("%1 değişkeni: %2").arg(m_out.variableNames[i], why));
        }
        // A variable that refers to itself, directly or through others, would never finish.
        std::vector<int> state(m_out.variables.size(), 0);
        // Depth-first walk: 0 is not visited, 1 is on the current path, 2 is finished. If A uses B
        // and B uses A, the walk from A comes back to A while it is still 1 and fails. Built-in
        // names have a negative index and are skipped.
        std::function<bool(int)> visit = [&](int i) -> bool {
            if (state[size_t(i)] == 2)
                return true;
            if (state[size_t(i)] == 1)
                return fail(QStringLiteral("%1 değişkeni kendisine dayanıyor").arg(m_out.variableNames[size_t(i)]));
            state[size_t(i)] = 1;
            for (const ExprNode &n : m_out.variables[size_t(i)]->nodes()) {
                if (n.kind == ExprNode::Name && n.index >= 0 && !visit(n.index))
                    return false;
            }
            state[size_t(i)] = 2;
            return true;
        };
        for (size_t i = 0; i < m_out.variables.size(); ++i) {
            if (!visit(int(i)))
                return false;
        }
        return true;
    }

    int findDataBand(const CompiledPage &page, const QString &name) const
    {
        for (size_t i = 0; i < page.page->bands.size(); ++i) {
            const Band &b = page.page->bands[i];
            if (isDataBand(b.kind) && b.name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        return -1;
    }

    // The data band an aggregate or chart without a band name runs over: the group's master for a
    // group footer, the band itself for a data band, else the page's first master band.
    int defaultDataBand(const CompiledPage &page, int owner) const
    {
        const Band &b = page.page->bands[size_t(owner)];
        if (isDataBand(b.kind))
            return owner;
        if (b.kind == BandKind::GroupFooter || b.kind == BandKind::GroupHeader) {
            for (const DataChain &c : page.structure.chains) {
                const auto &list = b.kind == BandKind::GroupFooter ? c.groupFooters : c.groupHeaders;
                if (std::find(list.begin(), list.end(), owner) != list.end())
                    return c.master;
            }
        }
        return page.structure.chains.empty() ? -1 : page.structure.chains.front().master;
    }

    int resolveDataBand(const Scope &scope, const QString &name, QString *why) const
    {
        const int band = name.isEmpty() ? defaultDataBand(*scope.page, scope.owner) : findDataBand(*scope.page, name);
        if (band < 0)
            *why = name.isEmpty() ? QStringLiteral("toplanacak bir veri bandı yok") : QStringLiteral("%1 adlı veri bandı yok").arg(name);
        return band;
    }

    // Resolves the names in the expression to indices, in place, and returns an empty text or the
    // reason it failed. Call it once per expression: each aggregate node adds an accumulator, so a
    // second call would add it again.
    QString bind(Expression &e, const Scope &scope)
    {
        for (ExprNode &n : e.nodes()) {
            switch (n.kind) {
            case ExprNode::Field: {
                n.source = indexOfName(m_out.sourceNames, n.name);
                if (n.source < 0)
                    return QStringLiteral("%1 veri kaynağı bağlı değil").arg(n.name);
                n.index = m_out.sources[size_t(n.source)]->columnIndex(n.column);
                if (n.index < 0)
                    return QStringLiteral("%1 veri kaynağında \"%2\" alanı yok").arg(n.name, n.column);
                break;
            }
            case ExprNode::Name: {
                // Variables are tried first, so one with the name of a built-in hides it. For a
                // built-in the index stays -1, which the cycle check relies on.
                n.index = indexOfName(m_out.variableNames, n.name);
                if (n.index < 0) {
                    const auto b = builtinByName(n.name);
                    if (!b)
                        return QStringLiteral("bilinmeyen değişken: %1").arg(n.name);
                    n.builtin = *b;
                }
                break;
            }
            case ExprNode::Aggregate: {
                if (!scope.aggregates)
                    return QStringLiteral("toplam işlevleri yalnızca nesnelerde kullanılabilir");
                QString why;
                const int band = resolveDataBand(scope, n.name, &why);
                if (band < 0)
                    return why;
                Accumulator acc;
                acc.function = AggregateFunction(n.op);
                // A plain pointer: the expression must live as long as the accumulator.
                acc.expression = &e;
                acc.argument = n.args.empty() ? -1 : n.args.front();
                m_out.accumulators.push_back(acc);
                n.index = int(m_out.accumulators.size()) - 1;
                // The data band feeds the total, and the band that shows it owns it. A sum in
                // footer 4 over master 2 is entered in feeds of band 2 and owns of band 4; a data
                // band that shows a total gets no owns entry.
                scope.page->bands[size_t(band)].feeds.push_back(n.index);
                if (!isDataBand(scope.page->page->bands[size_t(scope.owner)].kind))
                    scope.page->bands[size_t(scope.owner)].owns.push_back(n.index);
                break;
            }
            default:
                break;
            }
            n.bound = true;
        }
        m_out.usesTotalPages = m_out.usesTotalPages || e.usesBuiltin(Builtin::TotalPages);
        return QString();
    }

    // Returns an empty pointer after storing the error, in which owner names the object or band at
    // fault.
    std::shared_ptr<Expression> parseAndBind(const QString &text, const Scope &scope, const QString &owner)
    {
        QString why;
        auto e = Expression::parse(text, &why);
        if (e)
            why = bind(*e, scope);
        if (!why.isEmpty()) {
            fail(QStringLiteral("%1: %2 (%3)").arg(owner, why, text));
            return nullptr;
        }
        return e;
    }

    bool compilePage(const ReportPage &page)
    {
        m_out.pages.push_back({});
        CompiledPage &cp = m_out.pages.back();
        cp.page = &page;
        QString why;
        cp.structure = analysePage(page, &why);
        if (!why.isEmpty())
            return fail(why);
        // Sized once before anything is bound: an aggregate may write to the feeds of another
        // band, and references into bands must not move.
        cp.bands.resize(page.bands.size());
        for (size_t i = 0; i < page.bands.size(); ++i)
            cp.bands[i].band = &page.bands[i];
        // The master's source is resolved before its details, since compileSource reads it to find
        // the link column.
        for (const DataChain &chain : cp.structure.chains) {
            if (!compileSource(cp, chain.master, -1))
                return false;
            for (int d : chain.details) {
                if (!compileSource(cp, d, chain.master))
                    return false;
            }
        }
        for (size_t i = 0; i < page.bands.size(); ++i) {
            if (!compileBand(cp, int(i)))
                return false;
        }
        return true;
    }

    // master is -1 for a master band, else the index of the band the detail hangs on. A detail
    // must name a source; its link to the master needs both fields or neither, and without them
    // the link columns keep their defaults.
    bool compileSource(CompiledPage &cp, int bandIndex, int master)
    {
        CompiledBand &cb = cp.bands[size_t(bandIndex)];
        const Band &b = *cb.band;
        if (b.dataSource.trimmed().isEmpty()) {
            if (master >= 0)
                return fail(QStringLiteral("%1 detay bandının veri kaynağı yazılmamış").arg(describe(b)));
            return true; // a master without data prints rowCount times
        }
        cb.source = indexOfName(m_out.sourceNames, b.dataSource.trimmed());
        if (cb.source < 0)
            return fail(QStringLiteral("%1 bandının veri kaynağı bağlı değil: %2").arg(describe(b), b.dataSource));
        if (master < 0)
            return true;
        if (b.masterField.isEmpty() != b.detailField.isEmpty())
            return fail(QStringLiteral("%1 detay bandı için ana alan ve detay alanı birlikte yazılmalı").arg(describe(b)));
        if (b.masterField.isEmpty())
            return true;
        const CompiledBand &mb = cp.bands[size_t(master)];
        if (mb.source < 0)
            return fail(QStringLiteral("%1 detay bandının ana bandında veri kaynağı yok").arg(describe(b)));
        cb.masterColumn = m_out.sources[size_t(mb.source)]->columnIndex(b.masterField);
        cb.detailColumn = m_out.sources[size_t(cb.source)]->columnIndex(b.detailField);
        if (cb.masterColumn < 0)
            return fail(QStringLiteral("%1 veri kaynağında \"%2\" alanı yok").arg(m_out.sourceNames[size_t(mb.source)], b.masterField));
        if (cb.detailColumn < 0)
            return fail(QStringLiteral("%1 veri kaynağında \"%2\" alanı yok").arg(m_out.sourceNames[size_t(cb.source)], b.detailField));
        return true;
    }

    bool compileBand(CompiledPage &cp, int index)
    {
        CompiledBand &cb = cp.bands[size_t(index)];
        const Band &b = *cb.band;
        const Scope scope{true, &cp, index};
        if (b.kind == BandKind::GroupHeader) {
            cb.condition = parseAndBind(b.condition, Scope{false, &cp, index}, describe(b));
            if (!cb.condition)
                return false;
        }
        bool anyAutoHeight = false;
        for (const ReportObject &o : b.objects) {
            CompiledObject co;
            co.object = &o;
            const QString owner = o.name.isEmpty() ? describe(b) : o.name;
            switch (o.kind) {
            case ObjectKind::Text:
            case ObjectKind::Barcode: {
                co.font = m_measurer.fontIndex(o.font);
                // An expression wins over the barcode's text; without one the text is read as a
                // template, like that of a text object.
                if (o.kind == ObjectKind::Barcode && !o.expression.trimmed().isEmpty()) {
                    co.barcode = parseAndBind(o.expression, scope, owner);
                    if (!co.barcode)
                        return false;
                    co.constant = false;
                    break;
                }
                QString text = o.text;
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                if (o.kind == ObjectKind::Text && !o.allowExpressions) {
                    co.constantText = text;
                    break;
                }
                QString why;
                co.segments = parseTextTemplate(text, &why);
                if (!why.isEmpty())
                    return fail(QStringLiteral("%1: %2").arg(owner, why));
                // "Toplam: [X]" gives a literal and an expression: constant turns false, and
                // constantText then holds only the literal part. It is the whole text only while
                // constant stays true.
                for (TextSegment &s : co.segments) {
                    if (!s.expression) {
                        co.constantText += s.literal;
                        continue;
                    }
                    co.constant = false;
                    why = bind(*s.expression, scope);
                    if (!why.isEmpty())
                        return fail(QStringLiteral("%1: %2 ([%3])").arg(owner, why, s.expression->text()));
                }
                anyAutoHeight = anyAutoHeight || (o.kind == ObjectKind::Text && o.autoHeight);
                break;
            }
            case ObjectKind::Picture:
                if (!loadPicture(co, owner))
                    return false;
                break;
            case ObjectKind::Chart: {
                co.font = m_measurer.fontIndex(o.font);
                ChartSeries series;
                // An empty category puts all rows under one empty label, so the chart gets a
                // single point; an empty value counts as 0.
                series.category = parseAndBind(o.category.isEmpty() ? QStringLiteral("''") : o.category, Scope{false, &cp, index}, owner);
                series.value = parseAndBind(o.value.isEmpty() ? QStringLiteral("0") : o.value, Scope{false, &cp, index}, owner);
                if (!series.category || !series.value)
                    return false;
                QString why;
                const int band = resolveDataBand(scope, o.dataBand, &why);
                if (band < 0)
                    return fail(QStringLiteral("%1: %2").arg(owner, why));
                m_out.charts.push_back(std::move(series));
                co.chart = int(m_out.charts.size()) - 1;
                cp.bands[size_t(band)].chartFeeds.push_back(co.chart);
                if (!isDataBand(b.kind))
                    cb.chartOwns.push_back(co.chart);
                break;
            }
            case ObjectKind::Line:
                break;
            }
            cb.objects.push_back(std::move(co));
        }
        cb.dynamicHeight = b.stretch && anyAutoHeight;
        // Lists object indices from top to bottom; the stable sort keeps template order for equal
        // tops, so tops 10, 0, 10 give 1, 0, 2. The comparison relies on cb.objects and b.objects
        // having the same indices.
        cb.order.resize(cb.objects.size());
        for (size_t i = 0; i < cb.order.size(); ++i)
            cb.order[i] = int(i);
        std::stable_sort(cb.order.begin(), cb.order.end(),
                         [&](int a, int c) { return b.objects[size_t(a)].top < b.objects[size_t(c)].top; });
        return true;
    }

    // Embedded data goes before the file name, and if it cannot be read the file is not tried. A
    // relative path is taken from baseFolder.
    bool loadPicture(CompiledObject &co, const QString &owner)
    {
        const ReportObject &o = *co.object;
        QImage image;
        if (!o.imageData.isEmpty()) {
            if (!image.loadFromData(o.imageData))
                return fail(QStringLiteral("%1: gömülü resim okunamadı").arg(owner));
        } else if (!o.file.isEmpty()) {
            const QString path = QFileInfo(o.file).isAbsolute() ? o.file : QDir(m_in.baseFolder).filePath(o.file);
            if (!QFileInfo::exists(path))
                return fail(QStringLiteral("%1: resim dosyası bulunamadı: %2").arg(owner, path));
            if (!image.load(path))
                return fail(QStringLiteral("%1: resim dosyası okunamadı: %2").arg(owner, path));
        } else {
            return true; // an empty picture frame
        }
        m_report.images.push_back(image);
        co.image = int(m_report.images.size()) - 1;
        const double w = o.width * kUnitsPerMm, h = o.height * kUnitsPerMm;
        co.imageBox = QRectF(0, 0, w, h);
        if (o.keepAspect && image.width() > 0 && image.height() > 0) {
            // The smaller ratio makes the whole picture fit, centred in the frame. A 400 by 400
            // image in a 200 by 100 frame is scaled by 0.25 to 100 by 100 and starts at x 50.
            const double scale = qMin(w / image.width(), h / image.height());
            const double iw = image.width() * scale, ih = image.height() * scale;
            co.imageBox = QRectF((w - iw) / 2, (h - ih) / 2, iw, ih);
        }
        return true;
    }

    const LayoutInput &m_in;
    TextMeasurer &m_measurer;
    CompiledReport &m_out;
    PreparedReport &m_report;
    QString m_error;
};

} // namespace

// Returns an empty text on success. out should come in empty, since results are appended and
// nothing is cleared; after an error out and report may be partly filled.
QString compileReport(const LayoutInput &input, TextMeasurer &measurer, CompiledReport &out, PreparedReport &report)
{
    return Compiler(input, measurer, out, report).run();
}

} // namespace zelvio::reportengine
