#pragma once

#include "reportengine/report_template.h"

#include <QImage>
#include <QRgb>
#include <QString>
#include <variant>
#include <vector>

namespace zelvio::reportengine {

// A prepared report: pages of positioned primitives in layout units (1/720 inch from the page's top
// left corner). Painting one needs no data, no expressions and no measuring; the same pages go to
// the preview, the printer, PDF and images.

struct TextItem {
    float x = 0, y = 0; // left end of the baseline
    quint16 font = 0;   // index into PreparedReport::fonts
    QRgb color = 0xff000000;
    QString text;
};

struct RectItem {
    float x = 0, y = 0, w = 0, h = 0;
    QRgb fill = 0xff000000;
};

struct FrameItem {
    enum Side : quint8 { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    float x = 0, y = 0, w = 0, h = 0;
    float width = 0; // line width
    QRgb color = 0xff000000;
    quint8 sides = 0;
};

struct LineItem {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float width = 0;
    QRgb color = 0xff000000;
};

struct ImageItem {
    float x = 0, y = 0, w = 0, h = 0;
    int image = 0; // index into PreparedReport::images
};

using PageItem = std::variant<TextItem, RectItem, FrameItem, LineItem, ImageItem>;

struct PreparedPage {
    float width = 0, height = 0; // layout units
    std::vector<PageItem> items;
};

struct PreparedReport {
    QString title;
    std::vector<FontSpec> fonts;
    std::vector<QImage> images;
    std::vector<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    // The bytes the pages hold (items, texts, images), for the memory budget of long reports.
    size_t approximateBytes() const;
};

} // namespace zelvio::reportengine
