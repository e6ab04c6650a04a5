#pragma once

#include "reportengine/prepared_report.h"

#include <QFont>
#include <QRectF>
#include <vector>

class QPainter;

namespace zelvio::reportengine {

// Draws prepared pages on any QPainter: the preview widget, a printer, a PDF writer, an image. The
// painter's coordinates are taken as they are set; `scale` maps layout units (1/720 inch) to them,
// so a device of `dpi` dots per inch wants dpi / 720.
class PagePainter {
public:
    explicit PagePainter(const PreparedReport &report);

    void paint(QPainter &painter, int page, double scale) const;
    // The scale for a device's resolution.
    static double scaleFor(double dpi);

private:
    const PreparedReport &m_report;
    mutable std::vector<QFont> m_fonts;
};

} // namespace zelvio::reportengine
