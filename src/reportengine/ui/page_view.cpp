/*
 * Draws the current page on a dark ground with a shadow and keeps the widget as large as the page
 * needs. A change of report, page or zoom resizes and repaints it; the size and the painting both
 * go through scale(), so they agree.
 */
#include "reportengine/ui/page_view.h"
#include "reportengine/page_painter.h"

#include <QPainter>
#include <QtMath>

namespace zelvio::reportengine::ui {

namespace {

constexpr int kMargin = 12; // grey around the paper

} // namespace

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    // paintEvent() fills the whole widget, which this attribute requires.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PageView::setReport(std::shared_ptr<const PreparedReport> report)
{
    m_report = std::move(report);
    m_page = 0;
    updateGeometry();
    resize(sizeHint());
    update();
}

void PageView::setPage(int page)
{
    m_page = page;
    updateGeometry();
    resize(sizeHint());
    update();
}

void PageView::setZoom(double zoom)
{
    // The fit functions below can give values out of this range, even negative ones for a tiny
    // window.
    m_zoom = qBound(0.1, zoom, 8.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

double PageView::scale() const { return PagePainter::scaleFor(logicalDpiX()) * m_zoom; }

QSizeF PageView::pageSize() const
{
    // Without a valid page the size is that of an upright A4 sheet, which is then painted blank.
    if (!m_report || m_page < 0 || m_page >= m_report->pageCount())
        return QSizeF(210 * kUnitsPerMm, 297 * kUnitsPerMm);
    const PreparedPage &p = m_report->pages[size_t(m_page)];
    return QSizeF(p.width, p.height);
}

double PageView::zoomForWidth(int width) const
{
    // Leaves out m_zoom, so the result does not depend on the present zoom: for a page 800 pixels
    // wide at zoom 1, 824 gives (824 - 24) / 800 = 1.
    const double base = PagePainter::scaleFor(logicalDpiX()) * pageSize().width();
    return base > 0 ? double(width - 2 * kMargin) / base : 1.0;
}

double PageView::zoomForPage(const QSize &size) const
{
    const double base = PagePainter::scaleFor(logicalDpiX());
    const QSizeF page = pageSize();
    if (page.isEmpty() || base <= 0)
        return 1.0;
    return qMin(double(size.width() - 2 * kMargin) / (base * page.width()), double(size.height() - 2 * kMargin) / (base * page.height()));
}

QSize PageView::sizeHint() const
{
    const QSizeF page = pageSize() * scale();
    return QSize(qCeil(page.width()) + 2 * kMargin, qCeil(page.height()) + 2 * kMargin);
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QSizeF page = pageSize() * scale();
    const QRectF paper(kMargin, kMargin, page.width(), page.height());
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(paper, Qt::white);
    if (!m_report || m_page < 0 || m_page >= m_report->pageCount())
        return;
    painter.translate(paper.topLeft());
    // Set after the translation, since the clip is in page coordinates.
    painter.setClipRect(QRectF(QPointF(0, 0), page));
    PagePainter(*m_report).paint(painter, m_page, scale());
}

} // namespace zelvio::reportengine::ui
