#pragma once

#include "reportengine/symbology.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <vector>

namespace zelvio::reportengine {

// A report template as values: pages of bands of named objects. Lengths are millimetres from the
// band's top left corner; font sizes and line widths are points. Nothing here knows about data,
// painting or files: the XML reader and writer, the layout step and the designer all work on these.

enum class ObjectKind { Text, Barcode, Picture, Line, Chart };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
enum class FormatKind { None, Number, Date };
enum class ChartKind { Bars, Line };

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec &) const = default;
};

struct FrameSpec {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.5; // points
    QColor color = QColor(Qt::black);
    bool any() const { return left || top || right || bottom; }
    bool operator==(const FrameSpec &) const = default;
};

// How a value is written: numbers by a pattern such as "#,##0.00" (Turkish marks in the output:
// "1.234,50"), dates and times by a Qt pattern such as "dd.MM.yyyy HH:mm".
struct DisplayFormat {
    FormatKind kind = FormatKind::None;
    QString pattern;
    bool operator==(const DisplayFormat &) const = default;
};

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    double left = 0, top = 0, width = 0, height = 0; // mm within the band

    // Text and barcode. A text object's text mixes literal text with [expressions]; a text put there
    // by the program (allowExpressions off) prints exactly as given.
    QString text;
    bool allowExpressions = true;
    FontSpec font;
    QColor color = QColor(Qt::black);
    QColor fill; // invalid: transparent
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    bool autoHeight = false; // grows with its text (and the band with it, when the band stretches)
    FrameSpec frame;
    DisplayFormat format;

    // Barcode: the data is `expression` when it is set, else `text` (which may hold [expressions]).
    QString expression;
    Symbology symbology = Symbology::Code128;
    bool checkDigit = false; // compute and add the check character where the symbology has an optional one
    bool showText = true;

    // Picture: a file beside the template (relative paths) or embedded image bytes.
    QString file;
    QByteArray imageData;
    bool keepAspect = true;

    // Line: from (left, top) to (left + width, top + height); `color` above.
    double lineWidth = 0.5; // points

    // Chart: one bar or point per distinct `category` value, of the sum of `value`, over the rows of
    // the data band `dataBand` since the chart's own band last printed.
    ChartKind chartKind = ChartKind::Bars;
    QString dataBand;
    QString category;
    QString value;

    bool operator==(const ReportObject &) const = default;
};

enum class BandKind { ReportTitle, PageHeader, GroupHeader, MasterData, DetailData, GroupFooter, ReportSummary, PageFooter };

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 10; // mm

    // Data bands: the data source ("fr1" …). A master band without one prints `rowCount` times.
    QString dataSource;
    int rowCount = 1;
    // Detail bands: only the rows whose `detailField` equals the master row's `masterField`.
    QString masterField;
    QString detailField;
    // Group headers: a new group starts where this expression's value changes.
    QString condition;

    bool stretch = false;          // grows to its tallest auto-height object
    bool startNewPage = false;     // always begins a new page (group headers: from the second group on)
    bool printOnFirstPage = true;  // page header and footer

    std::vector<ReportObject> objects;

    bool operator==(const Band &) const = default;
};

struct ReportPage {
    QString name;
    double paperWidth = 210, paperHeight = 297; // mm, portrait
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    // Roll paper (receipt printers): one page as long as its content; the paper height is ignored.
    bool roll = false;
    std::vector<Band> bands;

    double width() const { return landscape ? paperHeight : paperWidth; }
    double height() const { return landscape ? paperWidth : paperHeight; }
    bool operator==(const ReportPage &) const = default;
};

struct Variable {
    QString name;
    QString expression;
    bool operator==(const Variable &) const = default;
};

struct ReportTemplate {
    QString title;
    bool printDialog = false; // printing asks for the printer first
    std::vector<Variable> variables;
    std::vector<ReportPage> pages;

    // By name, letter case ignored; nullptr when there is none.
    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    Band *findBand(const QString &name);
    const Band *findBand(const QString &name) const;
    Variable *findVariable(const QString &name);

    bool operator==(const ReportTemplate &) const = default;
};

QString bandKindName(BandKind kind);
bool bandKindFromName(const QString &name, BandKind *kind);
QString objectKindName(ObjectKind kind); // the XML element: "text", "barcode", "picture", "line", "chart"
bool objectKindFromName(const QString &name, ObjectKind *kind);
bool isDataBand(BandKind kind);

// A band's or object's name that the designer and tests can show: "MasterData1", "Memo3".
QString describe(const Band &band);

// Millimetres to the layout's units (1/720 inch) and back.
inline constexpr double kUnitsPerInch = 720.0;
inline constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;
inline constexpr double kUnitsPerPoint = kUnitsPerInch / 72.0;

} // namespace zelvio::reportengine
