/*
 * Turns a bound report template and its data rows into finished pages, a small piece of work per
 * step() call. The phases run in a fixed order: start a pass, open a section, walk its chains row
 * by row, place the summary, close the page, end the pass. Bands are rendered into m_scratch with
 * y measured from the band's top, and the page methods then shift those items to m_y and move them
 * to the current page. Expressions evaluate against the engine itself, so cursors, line number and
 * accumulators must be right before a band is placed. When the report uses the total page count, a
 * first pass only counts pages and a second one produces them.
 */
#include "reportengine/layout_engine.h"
#include "reportengine/display_format.h"

#include <limits>

namespace zelvio::reportengine {

namespace {

constexpr float kEpsilon = 0.5f;                           // units: a band that fits to half a unit fits
constexpr float kPadX = float(1.5 * kUnitsPerPoint);       // text inset from the object's sides
constexpr float kPadY = float(0.5 * kUnitsPerPoint);
// Given to a detail cursor when a master row has no matching details; nullptr would instead select
// all rows, as for an unlinked detail.
const std::vector<int> kNoRows;

float units(double mm) { return float(mm * kUnitsPerMm); }

// Moves an item down by dy, from band to page coordinates. A line stores two end points, so both y
// values must move or it would change its slope.
void translate(PageItem &item, float dy)
{
    std::visit(
        [dy](auto &i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>) {
                i.y1 += dy;
                i.y2 += dy;
            } else {
                i.y += dy;
            }
        },
        item);
}

// The same on both axes, for barcode items, which are built relative to the corner of their own
// box.
void translate(PageItem &item, float dx, float dy)
{
    std::visit(
        [dx, dy](auto &i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, LineItem>) {
                i.x1 += dx;
                i.x2 += dx;
                i.y1 += dy;
                i.y2 += dy;
            } else {
                i.x += dx;
                i.y += dy;
            }
        },
        item);
}

} // namespace

// Compiles the template and prepares what all passes share. A compile error ends the run here, so
// the first step() already returns false.
LayoutEngine::LayoutEngine(LayoutInput input) : m_input(std::move(input))
{
    m_result->title = m_input.report.title;
    const QString error = compileReport(m_input, m_measurer, m_compiled, *m_result);
    if (!error.isEmpty()) {
        fail(QStringLiteral("Rapor hazırlanamadı: %1").arg(error));
        return;
    }
    // One cursor per source in the same order, so that a source index is valid for both
    // m_compiled.sources and m_cursors.
    for (const DataSource *s : m_compiled.sources)
        m_cursors.emplace_back(s);
    // The counting pass is needed only for the total page count; without it the single pass emits
    // at once.
    m_passes = m_compiled.usesTotalPages ? 2 : 1;
    m_emit = m_passes == 1;
    for (CompiledPage &page : m_compiled.pages) {
        for (const DataChain &chain : page.structure.chains) {
            const CompiledBand &master = page.bands[size_t(chain.master)];
            // Only master rows count towards progress, matching m_rowsDone, which processRow
            // raises once per master row. A band without a source repeats rowCount times.
            m_rowsPerPass += master.source >= 0 ? m_compiled.sources[size_t(master.source)]->rowCount() : master.band->rowCount;
            // Detail rows by their link value, once: the master rows then find theirs directly.
            for (int d : chain.details) {
                CompiledBand &db = page.bands[size_t(d)];
                if (db.detailColumn < 0)
                    continue;
                // The key is the value's text, and processRow must build its lookup key the same
                // way. Link values A, B, A in rows 0 to 2 give A -> {0, 2} and B -> {1}, so data
                // order is kept within a key.
                const DataSource *src = m_compiled.sources[size_t(db.source)];
                for (int r = 0; r < src->rowCount(); ++r)
                    db.detailRows[Value::fromVariant(src->value(r, db.detailColumn)).toText()].push_back(r);
            }
        }
    }
}

// Ends the run: m_done makes later step() calls return false. Pages already emitted stay in
// m_result, so callers must check failed() before using it.
void LayoutEngine::fail(const QString &message)
{
    m_error = message;
    m_done = true;
}

// Does nothing once the run has ended, so a finished report or an earlier error is not
// overwritten. The message is set too, but failed() stays false because m_cancelled is set.
void LayoutEngine::cancel()
{
    if (m_done)
        return;
    m_cancelled = true;
    fail(QStringLiteral("Rapor hazırlama durduruldu."));
}

// Rows are totalled over both passes, as m_rowsDone is not reset between them: 100 master rows in
// two passes give a total of 200. The page count grows only in the emitting pass.
LayoutProgress LayoutEngine::progress() const
{
    LayoutProgress p;
    p.pass = m_pass;
    p.passes = m_passes;
    p.rowsDone = m_rowsDone;
    p.rowsTotal = m_rowsPerPass * m_passes;
    p.pages = int(m_result->pages.size());
    return p;
}

// Does one phase's work, or one master row, and returns true while more remains. Some steps merely
// switch phase, so a call may add no content.
bool LayoutEngine::step()
{
    if (m_done)
        return false;
    try {
        switch (m_phase) {
        case Phase::StartPass:
            startPass();
            m_phase = Phase::StartSection;
            break;
        case Phase::StartSection:
            if (m_section >= int(m_compiled.pages.size())) {
                m_phase = Phase::EndPass;
                break;
            }
            m_page = &m_compiled.pages[size_t(m_section)];
            m_pageInSection = 0;
            m_chain = 0;
            // Opened before any chain is looked at, so a section without data rows still gets its
            // page with title and summary.
            openPage();
            m_phase = Phase::ChainStart;
            break;
        case Phase::ChainStart:
            if (m_chain >= int(m_page->structure.chains.size())) {
                m_phase = Phase::Summary;
                break;
            }
            startChain();
            // An empty chain is skipped here because processRow assumes that row m_row exists.
            if (m_rowCount == 0)
                ++m_chain;
            else
                m_phase = Phase::ChainRow;
            break;
        case Phase::ChainRow:
            processRow();
            // processRow has already advanced m_row, so equality with m_rowCount means the last
            // row is done.
            if (m_row >= m_rowCount) {
                ++m_chain;
                m_phase = Phase::ChainStart;
            }
            break;
        case Phase::Summary:
            if (m_page->structure.summary >= 0)
                placeBand(m_page->structure.summary, m_page->bands[size_t(m_page->structure.summary)].band->startNewPage);
            closePage();
            ++m_section;
            m_phase = Phase::StartSection;
            break;
        case Phase::EndPass:
            if (m_pass < m_passes) {
                // The counting pass ends with m_pageNo at the number of pages opened. Until it is
                // stored here, TotalPages evaluates to 0.
                m_totalPages = m_pageNo;
                ++m_pass;
                m_emit = true;
                m_phase = Phase::StartPass;
            } else {
                m_result->fonts = m_measurer.fonts();
                m_done = true;
            }
            break;
        }
    } catch (const EvalError &e) {
        // m_object names the culprit in the message, which is why it is set before objects, group
        // conditions and feeds are evaluated.
        fail(QStringLiteral("Rapor hazırlanamadı: %1: %2").arg(m_object, e.message()));
    } catch (const std::exception &e) {
        // Nothing may leave a step: the preview runs steps from Qt's event loop.
        fail(QStringLiteral("Rapor hazırlanamadı: %1: %2").arg(m_object, QString::fromUtf8(e.what())));
    }
    return !m_done;
}

// Rewinds the walk for a pass. Accumulators and charts must be cleared, or the second pass would
// add to what the counting pass left in them. m_rowsDone is left alone, so progress keeps rising.
void LayoutEngine::startPass()
{
    m_section = 0;
    m_pageNo = 0;
    m_pageOpen = false;
    for (Accumulator &a : m_compiled.accumulators)
        a.reset();
    for (ChartSeries &c : m_compiled.charts)
        c.reset();
    if (m_emit)
        m_result->pages.clear();
}

void LayoutEngine::startChain()
{
    const DataChain &chain = m_page->structure.chains[size_t(m_chain)];
    const CompiledBand &master = m_page->bands[size_t(chain.master)];
    if (master.source >= 0) {
        DataCursor &c = m_cursors[size_t(master.source)];
        // The cursor is shared by all bands on this source, so a row selection left from its use
        // as a detail must be dropped before counting.
        c.setRows(nullptr);
        m_rowCount = c.count();
    } else {
        m_rowCount = master.band->rowCount;
    }
    m_row = 0;
    m_groupValues.assign(chain.groupHeaders.size(), Value());
}

// Without a source there is no cursor to move; such a chain merely repeats its band.
void LayoutEngine::positionMaster(int row)
{
    const DataChain &chain = m_page->structure.chains[size_t(m_chain)];
    const CompiledBand &master = m_page->bands[size_t(chain.master)];
    if (master.source >= 0)
        m_cursors[size_t(master.source)].moveTo(row);
}

// Evaluates the condition of one group level for the row the master cursor stands on. `header` is
// a level, 0 being the outermost, not a band index.
Value LayoutEngine::groupValue(int header) const
{
    const DataChain &chain = m_page->structure.chains[size_t(m_chain)];
    return m_page->bands[size_t(chain.groupHeaders[size_t(header)])].condition->evaluate(*this);
}

// Places everything belonging to one master row: the row, its details, the footers of groups
// ending with it, and then the headers of groups starting with the next row. Only the first row
// opens its own headers.
void LayoutEngine::processRow()
{
    const DataChain &chain = m_page->structure.chains[size_t(m_chain)];
    const CompiledBand &master = m_page->bands[size_t(chain.master)];
    const int levels = int(chain.groupHeaders.size());
    positionMaster(m_row);
    // All levels open, outermost first. No page break is requested here, unlike for the headers of
    // later groups.
    if (m_row == 0) {
        for (int k = 0; k < levels; ++k) {
            m_object = describe(*m_page->bands[size_t(chain.groupHeaders[size_t(k)])].band);
            m_groupValues[size_t(k)] = groupValue(k);
            placeBand(chain.groupHeaders[size_t(k)], false);
        }
    }

    m_line = m_row + 1;
    placeBand(chain.master, master.band->startNewPage);
    // Fed after placing: if the band had to move to a new page, the old page's footer was printed
    // without this row. With 10 and 20 on page one and 5 moved on, a sum owned by the footer shows
    // 30, and 5 counts for page two.
    feed(master);

    for (int d : chain.details) {
        const CompiledBand &db = m_page->bands[size_t(d)];
        DataCursor &dc = m_cursors[size_t(db.source)];
        if (db.detailColumn >= 0) {
            // The same text conversion as in the constructor, so that equal link values find each
            // other.
            const QString key = Value::fromVariant(m_cursors[size_t(master.source)].value(db.masterColumn)).toText();
            const auto it = db.detailRows.find(key);
            dc.setRows(it == db.detailRows.end() ? &kNoRows : &it->second);
        } else {
            dc.setRows(nullptr);
        }
        // Line numbers restart at 1 for each detail band under each master row.
        std::int64_t line = 0;
        for (dc.first(); !dc.eof(); dc.next()) {
            m_line = ++line;
            placeBand(d, db.band->startNewPage);
            feed(db);
        }
    }

    // Which groups end with this row: look at the next row's group values, then come back.
    int changed = levels;
    // `changed` is the outermost level that ends, and `levels` means none. With two levels, (A, x)
    // followed by (A, y) gives 1 and closes just the inner group; (B, x) gives 0 and closes both,
    // although the inner value is the same.
    std::vector<Value> next(static_cast<size_t>(levels));
    if (levels > 0) {
        if (m_row + 1 >= m_rowCount) {
            // The last row ends all groups; there is no next row to evaluate.
            changed = 0;
        } else {
            positionMaster(m_row + 1);
            // The loop goes on after finding the change, since the values of the deeper levels are
            // needed below for the new groups.
            for (int k = 0; k < levels; ++k) {
                m_object = describe(*m_page->bands[size_t(chain.groupHeaders[size_t(k)])].band);
                next[size_t(k)] = groupValue(k);
                if (changed == levels && compare(next[size_t(k)], m_groupValues[size_t(k)]) != 0)
                    changed = k;
            }
            // Footers must still read fields from the last row of the group that ends, not from
            // the first row of the next.
            positionMaster(m_row);
        }
    }
    // Footers print innermost first and are stored in that order, the reverse of the headers: with
    // two levels, level 1 uses footer 0 and level 0 uses footer 1. With fewer footers than
    // headers, the outer levels go without.
    for (int k = levels - 1; k >= changed; --k) {
        const size_t footer = size_t(levels - 1 - k);
        if (footer < chain.groupFooters.size())
            placeBand(chain.groupFooters[footer], false);
    }
    ++m_row;
    ++m_rowsDone;
    // Now the cursor moves on for good, so the new headers show the next group's data. Levels
    // outside `changed` stay open and are not repeated.
    if (m_row < m_rowCount && changed < levels) {
        positionMaster(m_row);
        for (int k = changed; k < levels; ++k) {
            m_groupValues[size_t(k)] = next[size_t(k)];
            const int header = chain.groupHeaders[size_t(k)];
            placeBand(header, m_page->bands[size_t(header)].band->startNewPage);
        }
    }
}

// Adds the current row to the aggregates and charts that collect from this band. The cursors must
// still stand on the row just placed.
void LayoutEngine::feed(const CompiledBand &band)
{
    for (int slot : band.feeds) {
        m_object = describe(*band.band);
        m_compiled.accumulators[size_t(slot)].feed(*this);
    }
    for (int chart : band.chartFeeds) {
        m_object = describe(*band.band);
        m_compiled.charts[size_t(chart)].feed(*this);
    }
}

// Called after the owning band is printed, so that its totals start afresh: groups summing to 30
// and 12 show 30 and 12, not 30 and 42.
void LayoutEngine::resetOwned(const CompiledBand &band)
{
    for (int slot : band.owns)
        m_compiled.accumulators[size_t(slot)].reset();
    for (int chart : band.chartOwns)
        m_compiled.charts[size_t(chart)].reset();
}

// Starts a page and puts title and page header on it. m_pageNo runs on through the sections, while
// m_pageInSection is 1 on each section's first page.
void LayoutEngine::openPage()
{
    const ReportPage &p = *m_page->page;
    const PageStructure &s = m_page->structure;
    m_current = PreparedPage{};
    m_current.width = units(p.width());
    m_current.height = p.roll ? 0 : units(p.height());
    ++m_pageNo;
    ++m_pageInSection;
    m_pageOpen = true;
    m_pageHasContent = false;
    m_y = units(p.marginTop);

    const bool header = s.pageHeader >= 0 && (m_pageInSection > 1 || m_page->bands[size_t(s.pageHeader)].band->printOnFirstPage);
    const bool footer = s.pageFooter >= 0 && (m_pageInSection > 1 || m_page->bands[size_t(s.pageFooter)].band->printOnFirstPage);
    // A roll has no lower limit. Otherwise the footer's designed height is kept free: a 297 mm
    // page with a 10 mm bottom margin and a 15 mm footer leaves bands down to 272 mm.
    m_bottom = p.roll ? std::numeric_limits<float>::max()
                      : units(p.height() - p.marginBottom) - (footer ? units(m_page->bands[size_t(s.pageFooter)].band->height) : 0);
    // Counts the header even on a first page that omits it; placeBand uses this to tell whether
    // moving a band to a new page would gain room.
    m_freshTop = units(p.marginTop) + (s.pageHeader >= 0 ? units(m_page->bands[size_t(s.pageHeader)].band->height) : 0);

    // Bypasses placeBand, which could itself open a page, and leaves m_pageHasContent false, so a
    // title or header alone does not make a page count as used.
    auto put = [&](int index) {
        const CompiledBand &band = m_page->bands[size_t(index)];
        const float h = renderBand(band);
        if (m_emit) {
            for (PageItem &item : m_scratch) {
                translate(item, m_y);
                m_current.items.push_back(std::move(item));
            }
        }
        m_y += h;
        resetOwned(band);
    };
    if (m_pageInSection == 1 && s.title >= 0)
        put(s.title);
    if (header)
        put(s.pageHeader);
}

// Prints the footer and hands the page over. The footer condition must match the one in openPage,
// which reserved the room.
void LayoutEngine::closePage()
{
    if (!m_pageOpen)
        return;
    const ReportPage &p = *m_page->page;
    const PageStructure &s = m_page->structure;
    if (s.pageFooter >= 0 && (m_pageInSection > 1 || m_page->bands[size_t(s.pageFooter)].band->printOnFirstPage)) {
        const CompiledBand &band = m_page->bands[size_t(s.pageFooter)];
        const float h = renderBand(band);
        // On a roll the footer follows the last band directly; on a sheet it sits on the bottom
        // margin.
        const float y = p.roll ? m_y : units(p.height() - p.marginBottom) - h;
        if (m_emit) {
            for (PageItem &item : m_scratch) {
                translate(item, y);
                m_current.items.push_back(std::move(item));
            }
        }
        if (p.roll)
            m_y += h;
        resetOwned(band);
    }
    // The length of a roll is known only once all its bands are placed.
    if (p.roll)
        m_current.height = m_y + units(p.marginBottom);
    if (m_emit) {
        m_current.items.shrink_to_fit();
        m_result->pages.push_back(std::move(m_current));
        // Pages can be read through result() while the run goes on, so the font table is refreshed
        // as soon as it has grown.
        if (m_result->fonts.size() != m_measurer.fonts().size())
            m_result->fonts = m_measurer.fonts();
    }
    m_current = PreparedPage{};
    m_pageOpen = false;
}

// Renders a band, breaks the page if asked to or if it does not fit, and appends it at m_y.
void LayoutEngine::placeBand(int index, bool newPage)
{
    const CompiledBand &band = m_page->bands[size_t(index)];
    // A band that wants a new page but comes first on one stays there, which avoids an empty page.
    if (newPage && m_pageHasContent) {
        closePage();
        openPage();
    }
    float h = renderBand(band);
    // The second test keeps a band that is too tall for any page from being moved on in vain. With
    // the limit at 272 mm and fresh pages starting at 30 mm, a 15 mm band at 260 moves on, but a
    // 300 mm band at 30 stays and runs over.
    if (!m_page->page->roll && m_y + h > m_bottom + kEpsilon && m_y > m_freshTop + kEpsilon) {
        closePage();
        openPage(); // renders the footer and header through the scratch list: render the band again
        h = renderBand(band);
    }
    if (m_emit) {
        for (PageItem &item : m_scratch) {
            translate(item, m_y);
            m_current.items.push_back(std::move(item));
        }
    }
    m_y += h;
    m_pageHasContent = true;
    // Data bands are left out because they print once per row, and a reset would wipe their totals
    // after each one.
    if (!isDataBand(band.band->kind))
        resetOwned(band);
}

// Fills m_scratch and returns the band's height. x already includes the left margin, y starts at
// 0. The list is cleared first, so callers must take the items out before rendering another band.
float LayoutEngine::renderBand(const CompiledBand &band)
{
    m_scratch.clear();
    const Band &b = *band.band;
    float height = units(b.height);
    // While counting, a band of fixed height needs no rendering, as only its height matters.
    if (!m_emit && !band.dynamicHeight)
        return height;
    const float left = units(m_page->page->marginLeft);
    // In a stretching band an object that grows pushes down the objects that stand below it (a long
    // company name moves the address under it), so objects go top to bottom and remember growth.
    struct Placed {
        float bottom; // as designed
        float shift;  // how far it moved down plus how much it grew
    };
    std::vector<Placed> placed;
    for (int i : band.order) {
        const CompiledObject &co = band.objects[size_t(i)];
        const ReportObject &o = *co.object;
        const bool grows = o.kind == ObjectKind::Text && o.autoHeight;
        float shift = 0;
        if (b.stretch) {
            // The largest shift counts, not the sum: if two objects side by side grow by 4 and 7,
            // what stands below both moves by 7. Objects beginning above a growing object's
            // designed bottom stay put.
            for (const Placed &p : placed) {
                if (p.bottom <= units(o.top) + kEpsilon)
                    shift = qMax(shift, p.shift);
            }
        }
        if (!m_emit && !grows) {
            placed.push_back({units(o.top + o.height), shift});
            continue;
        }
        m_object = o.name.isEmpty() ? describe(b) : o.name;
        const QRectF box(left + units(o.left), units(o.top) + shift, units(o.width), units(o.height));
        const float bottom = renderObject(co, box);
        // Passes on the object's own shift plus its growth: moved by 4 and grown by 2, it pushes
        // those below it by 6. The lower bound of 0 keeps objects from being pulled up.
        placed.push_back({units(o.top + o.height), shift + qMax(0.0f, bottom - float(box.bottom()))});
        if (b.stretch)
            height = qMax(height, bottom);
    }
    return height;
}

// Joins the pieces of a text object. Unformatted output is for barcodes, which must encode the
// plain value rather than its display form.
QString LayoutEngine::objectText(const CompiledObject &co, bool formatted) const
{
    if (co.constant)
        return co.constantText;
    QString out;
    for (const TextSegment &s : co.segments) {
        if (!s.expression) {
            out += s.literal;
            continue;
        }
        const Value v = s.expression->evaluate(*this);
        out += formatted ? formatValue(v, co.object->format) : v.toText();
    }
    return out;
}

// Added before an object's content, with the frame after it, so the items are listed in the order
// fill, content, frame.
void LayoutEngine::addFill(const ReportObject &o, const QRectF &box)
{
    if (o.fill.isValid() && o.fill.alpha() > 0)
        m_scratch.push_back(RectItem{float(box.x()), float(box.y()), float(box.width()), float(box.height()), o.fill.rgba()});
}

void LayoutEngine::addFrame(const ReportObject &o, const QRectF &box)
{
    if (!o.frame.any())
        return;
    // The sides are bits of one item: a frame with left and bottom set yields Left | Bottom.
    quint8 sides = 0;
    sides |= o.frame.left ? FrameItem::Left : 0;
    sides |= o.frame.top ? FrameItem::Top : 0;
    sides |= o.frame.right ? FrameItem::Right : 0;
    sides |= o.frame.bottom ? FrameItem::Bottom : 0;
    m_scratch.push_back(FrameItem{float(box.x()), float(box.y()), float(box.width()), float(box.height()),
                                  float(o.frame.width * kUnitsPerPoint), o.frame.color.rgba(), sides});
}

// Adds the object's items to m_scratch and returns its bottom edge within the band, which lies
// below the box only for a text that grows.
float LayoutEngine::renderObject(const CompiledObject &co, const QRectF &box)
{
    const ReportObject &o = *co.object;
    switch (o.kind) {
    case ObjectKind::Text: {
        const QString text = objectText(co, true);
        const bool simple = !o.wordWrap && !o.autoHeight && o.hAlign == HAlign::Left && o.vAlign == VAlign::Top && !text.contains(u'\n');
        if (simple) {
            // Most cells of a list: no measuring needed to place them.
            if (m_emit) {
                addFill(o, box);
                if (!text.isEmpty())
                    m_scratch.push_back(TextItem{float(box.x()) + kPadX, float(box.y()) + kPadY + m_measurer.ascent(co.font),
                                                 quint16(co.font), o.color.rgba(), text});
                addFrame(o, box);
            }
            return float(box.bottom());
        }
        // Wrapping works with the width between the two side insets, so that lines keep clear of
        // the frame.
        const float inner = float(box.width()) - 2 * kPadX;
        const MeasuredText &m = m_measurer.measure(co.font, text, inner, o.wordWrap);
        float height = float(box.height());
        // The box grows to the text plus both insets but does not shrink below its designed
        // height.
        if (o.autoHeight)
            height = qMax(height, m.height + 2 * kPadY);
        if (!m_emit)
            return float(box.y()) + height;
        const QRectF full(box.x(), box.y(), box.width(), height);
        addFill(o, full);
        float top = float(box.y()) + kPadY;
        if (o.vAlign == VAlign::Center)
            top = float(box.y()) + (height - m.height) / 2;
        else if (o.vAlign == VAlign::Bottom)
            top = float(box.y()) + height - kPadY - m.height;
        const float spacing = m_measurer.lineSpacing(co.font);
        const float ascent = m_measurer.ascent(co.font);
        for (size_t i = 0; i < m.lines.size(); ++i) {
            const TextLine &line = m.lines[i];
            // Lines below a fixed box are cut off; the first always prints.
            if (i > 0 && !o.autoHeight && top + float(i + 1) * spacing > float(box.y()) + height + kEpsilon)
                break;
            // An empty line adds no item but still takes its space, since positions come from the
            // index i.
            if (line.length == 0)
                continue;
            float x = float(box.x()) + kPadX;
            if (o.hAlign == HAlign::Center)
                x = float(box.x()) + (float(box.width()) - line.width) / 2;
            else if (o.hAlign == HAlign::Right)
                x = float(box.right()) - kPadX - line.width;
            // A text that fits on one line is shared rather than copied by mid().
            const QString piece = line.start == 0 && line.length == text.size() ? text : text.mid(line.start, line.length);
            // The item's y is the baseline, hence the ascent added to the line's top.
            m_scratch.push_back(TextItem{x, top + float(i) * spacing + ascent, quint16(co.font), o.color.rgba(), piece});
        }
        addFrame(o, full);
        return float(box.y()) + height;
    }
    case ObjectKind::Barcode: {
        addFill(o, box);
        BarcodeRequest request;
        request.symbology = o.symbology;
        request.data = co.barcode ? co.barcode->evaluate(*this).toText() : objectText(co, false);
        request.checkDigit = o.checkDigit;
        request.showText = o.showText;
        request.fontFamily = o.font.family;
        request.color = o.color.rgba();
        QString error;
        const std::vector<PageItem> *items = m_barcodes.render(request, float(box.width()), float(box.height()), &error);
        // Data that cannot be encoded stops the whole report: step() catches this and reports it
        // with the object's name.
        if (!items)
            throw EvalError(error);
        // Copied on purpose: the renderer's items are const and relative to the barcode, so only
        // the copy is moved to the box.
        for (PageItem item : *items) {
            translate(item, float(box.x()), float(box.y()));
            m_scratch.push_back(std::move(item));
        }
        addFrame(o, box);
        return float(box.bottom());
    }
    case ObjectKind::Picture:
        addFill(o, box);
        // Without an image the fill and frame still print. imageBox is relative to the object's
        // corner.
        if (co.image >= 0)
            m_scratch.push_back(ImageItem{float(box.x() + co.imageBox.x()), float(box.y() + co.imageBox.y()),
                                          float(co.imageBox.width()), float(co.imageBox.height()), co.image});
        addFrame(o, box);
        return float(box.bottom());
    case ObjectKind::Line:
        // Runs from the top left to the bottom right corner, so a box of height 0 gives a
        // horizontal line.
        m_scratch.push_back(LineItem{float(box.x()), float(box.y()), float(box.right()), float(box.bottom()),
                                     float(o.lineWidth * kUnitsPerPoint), o.color.rgba()});
        return float(box.bottom());
    case ObjectKind::Chart:
        addFill(o, box);
        // Draws the points collected so far, so the rows must have been fed before the chart's
        // band is placed.
        renderChart(o, m_compiled.charts[size_t(co.chart)].points, box, co.font, m_measurer, m_scratch);
        addFrame(o, box);
        return float(box.bottom());
    }
    return float(box.bottom());
}

// Reads the row the source's cursor stands on; whoever evaluates must position it first.
Value LayoutEngine::field(int source, int column) const { return Value::fromVariant(m_cursors[size_t(source)].value(column)); }

// Evaluated anew at each use, so a variable built on fields follows the current row.
Value LayoutEngine::variable(int index) const { return m_compiled.variables[size_t(index)]->evaluate(*this); }

// Date and time come from the input, not the clock, so all pages of a long run show the same
// moment.
Value LayoutEngine::builtin(Builtin which) const
{
    switch (which) {
    case Builtin::Page:
        return Value(std::int64_t(m_pageNo));
    case Builtin::TotalPages:
        return Value(std::int64_t(m_totalPages));
    case Builtin::Line:
        return Value(m_line);
    case Builtin::Date:
        return Value(m_input.now.date());
    case Builtin::Time:
        return Value(m_input.now.time());
    case Builtin::Now:
        return Value(m_input.now);
    }
    return Value();
}

// The result so far, since the accumulator's last reset.
Value LayoutEngine::aggregate(int slot) const { return m_compiled.accumulators[size_t(slot)].result(); }

// LayoutRun: the public face of the engine.

LayoutRun::LayoutRun(LayoutInput input) : m_engine(std::make_unique<LayoutEngine>(std::move(input))) {}
LayoutRun::~LayoutRun() = default;
bool LayoutRun::step() { return m_engine->step(); }
void LayoutRun::cancel() { m_engine->cancel(); }
bool LayoutRun::finished() const { return m_engine->finished(); }
bool LayoutRun::failed() const { return m_engine->failed(); }
bool LayoutRun::cancelled() const { return m_engine->cancelled(); }
QString LayoutRun::error() const { return m_engine->error(); }
LayoutProgress LayoutRun::progress() const { return m_engine->progress(); }
std::shared_ptr<PreparedReport> LayoutRun::result() const { return m_engine->result(); }

// Runs a layout to its end in one call. Returns nullptr and sets `error`, if given, when it fails
// or is cancelled; a progress callback returning false cancels it.
std::shared_ptr<PreparedReport> layoutReport(LayoutInput input, QString *error, const std::function<bool(const LayoutProgress &)> &progress)
{
    LayoutRun run(std::move(input));
    int lastPages = -1, steps = 0;
    while (run.step()) {
        if (!progress)
            continue;
        // Reported when the page count changes, otherwise at every 64th step without a change;
        // lastPages starts at -1, so the first step is reported.
        const LayoutProgress p = run.progress();
        // Often enough for a progress bar, rarely enough not to cost anything.
        if (p.pages != lastPages || ++steps % 64 == 0) {
            lastPages = p.pages;
            if (!progress(p))
                run.cancel();
        }
    }
    // Both are asked because failed() is false for a cancelled run.
    if (run.failed() || run.cancelled()) {
        if (error)
            *error = run.error();
        return nullptr;
    }
    return run.result();
}

} // namespace zelvio::reportengine
