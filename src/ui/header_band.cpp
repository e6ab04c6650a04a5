/*
 * Gives a widget beside a table the geometry to line up with that table's columns. Header and
 * horizontal scroll bar signals all lead to relayout, and cellRect and viewportArea compute
 * positions afresh at each call, so no stored geometry can go stale.
 */
#include "ui/header_band.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace zelvio::ui {

HeaderBand::HeaderBand(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    QHeaderView *h = view->horizontalHeader();
    const auto again = [this] { relayout(); };
    connect(h, &QHeaderView::sectionResized, this, again);
    connect(h, &QHeaderView::sectionMoved, this, again);
    connect(h, &QHeaderView::sectionCountChanged, this, again);
    connect(h, &QHeaderView::geometriesChanged, this, again);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, again);
    connect(view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, again);
}

QHeaderView *HeaderBand::header() const { return m_view ? m_view->horizontalHeader() : nullptr; }

QRect HeaderBand::cellRect(int logicalColumn) const
{
    QHeaderView *h = header();
    if (!h || logicalColumn < 0 || logicalColumn >= h->count() || h->isSectionHidden(logicalColumn))
        return {};
    // The band sits beside the view; the viewport starts after the view's frame (and row header).
    const QPoint origin = mapFromGlobal(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
    // The section position already has the scroll offset taken off: with the origin at 20 and a
    // section starting at 100, scrolled by 30, x is 90. It lies left of the origin for columns
    // scrolled out.
    const int x = origin.x() + h->sectionViewportPosition(logicalColumn);
    return QRect(x, 0, h->sectionSize(logicalColumn), height());
}

QRect HeaderBand::viewportArea() const
{
    if (!m_view)
        return {};
    const QPoint origin = mapFromGlobal(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
    return QRect(origin.x(), 0, m_view->viewport()->width(), height());
}

// update() only schedules a repaint, so a burst of header signals is merged.
void HeaderBand::relayout() { update(); }

} // namespace zelvio::ui
