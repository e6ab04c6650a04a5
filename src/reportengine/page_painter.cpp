/*
 * Replays a prepared page's primitives on a QPainter in list order, so a later item covers an
 * earlier one. Positions stay in layout units: one scale set on the painter turns them into device
 * units, line widths included. Fonts are built from the report's specs when a page is painted and
 * kept for the next page, so one PagePainter can follow a report whose font list is still growing.
 */
#include "reportengine/page_painter.h"
#include "reportengine/text_measurer.h"

#include <QPainter>
#include <QPen>

namespace zelvio::reportengine {

PagePainter::PagePainter(const PreparedReport &report) : m_report(report) {}

// A 360 dpi device gets 0.5, so an item at x = 720 lands on dot 360.
double PagePainter::scaleFor(double dpi) { return dpi / kUnitsPerInch; }

void PagePainter::paint(QPainter &painter, int pageIndex, double scale) const
{
    if (pageIndex < 0 || pageIndex >= m_report.pageCount())
        return;
    // Fonts are added while a report is still being prepared; make the ones that arrived since.
    while (m_fonts.size() < m_report.fonts.size())
        m_fonts.push_back(makeFont(m_report.fonts[m_fonts.size()]));

    const PreparedPage &page = m_report.pages[size_t(pageIndex)];
    // Callers paint page after page with the same painter; without save and restore the scales
    // would multiply.
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    int currentFont = -1;
    for (const PageItem &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            // Starting at -1 makes the first text set its font; later texts in the same font skip
            // the call. An index without a font leaves the painter's font as it is.
            if (t->font != currentFont && t->font < m_fonts.size()) {
                painter.setFont(m_fonts[t->font]);
                currentFont = t->font;
            }
            painter.setPen(QColor::fromRgba(t->color));
            painter.drawText(QPointF(t->x, t->y), t->text);
        } else if (const auto *r = std::get_if<RectItem>(&item)) {
            painter.fillRect(QRectF(r->x, r->y, r->w, r->h), QColor::fromRgba(r->fill));
        } else if (const auto *f = std::get_if<FrameItem>(&item)) {
            QPen pen(QColor::fromRgba(f->color), f->width);
            // Square caps reach half the line width past each end, so two adjoining sides fill
            // their shared corner.
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            const QRectF box(f->x, f->y, f->w, f->h);
            if (f->sides & FrameItem::Left)
                painter.drawLine(box.topLeft(), box.bottomLeft());
            if (f->sides & FrameItem::Top)
                painter.drawLine(box.topLeft(), box.topRight());
            if (f->sides & FrameItem::Right)
                painter.drawLine(box.topRight(), box.bottomRight());
            if (f->sides & FrameItem::Bottom)
                painter.drawLine(box.bottomLeft(), box.bottomRight());
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            QPen pen(QColor::fromRgba(l->color), l->width);
            painter.setPen(pen);
            painter.drawLine(QPointF(l->x1, l->y1), QPointF(l->x2, l->y2));
        } else if (const auto *i = std::get_if<ImageItem>(&item)) {
            if (i->image >= 0 && i->image < int(m_report.images.size()))
                painter.drawImage(QRectF(i->x, i->y, i->w, i->h), m_report.images[size_t(i->image)]);
        }
    }
    painter.restore();
}

} // namespace zelvio::reportengine
