#pragma once

#include "reportengine/prepared_report.h"

#include <QWidget>
#include <memory>

namespace zelvio::reportengine::ui {

// One page of a prepared report on screen, at a zoom where 1 is the paper's real size. Lives in a
// scroll area; its size follows the page and the zoom.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    void setReport(std::shared_ptr<const PreparedReport> report);
    const PreparedReport *report() const { return m_report.get(); }
    void setPage(int page);
    int page() const { return m_page; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The zoom at which the current page is `width` pixels wide (or fits `size` whole).
    double zoomForWidth(int width) const;
    double zoomForPage(const QSize &size) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double scale() const; // layout units to pixels
    QSizeF pageSize() const;

    std::shared_ptr<const PreparedReport> m_report;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace zelvio::reportengine::ui
