/*
 * Reads and writes the fields of templates, pages, bands and objects as text, driven by one
 * descriptor table per type. A descriptor couples a property name with the kinds it applies to, a
 * getter and a setter. The public functions pick the table and the kind bit, then hand over to
 * propertiesOf for listing or setOf for changing. Getters and setters share the small text
 * converters, so what a getter writes for a valid value its setter can read. The tables are built
 * on first use and never change afterwards.
 */
#include "reportengine/template_properties.h"

#include <QLocale>
#include <cmath>
#include <functional>

namespace zelvio::reportengine {

namespace {

constexpr unsigned bit(ObjectKind k) { return 1u << unsigned(k); }
// Every bit set, so it matches any kind. Pages and reports, which have no kinds, use it both as
// mask and as kind bit.
constexpr unsigned kAll = ~0u;
constexpr unsigned kTextLike = bit(ObjectKind::Text) | bit(ObjectKind::Barcode);
constexpr unsigned kBoxed = bit(ObjectKind::Text) | bit(ObjectKind::Barcode) | bit(ObjectKind::Picture) | bit(ObjectKind::Chart);
constexpr unsigned kFonted = bit(ObjectKind::Text) | bit(ObjectKind::Barcode) | bit(ObjectKind::Chart);
constexpr unsigned kFormatted = bit(ObjectKind::Text) | bit(ObjectKind::Chart);

// The same scheme for bands. Object and band masks are both plain unsigned and their bits overlap
// (4 is Picture in one and GroupHeader in the other), so the compiler does not notice when the two
// are mixed.
constexpr unsigned bandBit(BandKind k) { return 1u << unsigned(k); }
constexpr unsigned kDataBands = bandBit(BandKind::MasterData) | bandBit(BandKind::DetailData);
constexpr unsigned kPageBands = bandBit(BandKind::PageHeader) | bandBit(BandKind::PageFooter);
// MasterData 8, DetailData 16, GroupHeader 4 and ReportSummary 64 give 92; only these bands offer
// "startNewPage".
constexpr unsigned kBreakingBands = kDataBands | bandBit(BandKind::GroupHeader) | bandBit(BandKind::ReportSummary);

// One property of T. The setter returns false for text it cannot use; it works on a copy made by
// setOf, so it need not undo anything itself.
template <typename T>
struct Descriptor {
    // Kept as a bare pointer, so it must outlive the table; string literals do. It is read as
    // Latin-1.
    const char *name;
    unsigned kinds;
    std::function<QString(const T &)> get;
    std::function<bool(T &, const QString &)> set;
};

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// Accepts true, false, 1 and 0 in any letter case, with blanks around them. Anything else, empty
// text included, fails and leaves the output alone.
bool parseBool(const QString &s, bool *out)
{
    const QString t = s.trimmed().toLower();
    if (t == u"true" || t == u"1") {
        *out = true;
        return true;
    }
    if (t == u"false" || t == u"0") {
        *out = false;
        return true;
    }
    return false;
}

// Takes a comma or a point as decimal mark, whatever the system's locale: "12,5" and "12.5" both
// give 12.5. Thousands marks are not understood: "1.234,5" turns into "1.234.5" and fails, while
// "1,234" is read as 1.234.
bool parseNumber(const QString &s, double *out)
{
    QString t = s.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The conversion can succeed for "inf" and "nan", which would spoil later arithmetic.
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// Negative values always fail. Zero passes unless `positive` is set, as it is for paper sizes,
// font size and line widths.
bool parseLength(const QString &s, double *out, bool positive = false)
{
    double v = 0;
    if (!parseNumber(s, &v) || v < 0 || (positive && v <= 0))
        return false;
    *out = v;
    return true;
}

// An opaque colour is written as #rrggbb, any other with its alpha in front: black at alpha 128 is
// "#80000000". An invalid colour gives an empty text, which parseColor turns back into an invalid
// one where `allowNone` is set.
QString colorText(const QColor &c)
{
    if (!c.isValid())
        return QString();
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

bool parseColor(const QString &s, QColor *out, bool allowNone)
{
    const QString t = s.trimmed();
    if (t.isEmpty()) {
        if (!allowNone)
            return false;
        *out = QColor();
        return true;
    }
    // Also understands colour names such as "red"; colorText later writes them as hex digits.
    const QColor c = QColor::fromString(t);
    if (!c.isValid())
        return false;
    *out = c;
    return true;
}

// One row of a table that serves both directions, enumText and parseEnum. A new enum value needs a
// row here, or it is written as empty text and cannot be read.
template <typename E>
struct EnumName {
    E value;
    const char *name;
};

constexpr EnumName<HAlign> kHAligns[] = {{HAlign::Left, "left"}, {HAlign::Center, "center"}, {HAlign::Right, "right"}};
constexpr EnumName<VAlign> kVAligns[] = {{VAlign::Top, "top"}, {VAlign::Center, "center"}, {VAlign::Bottom, "bottom"}};
constexpr EnumName<FormatKind> kFormatKinds[] = {{FormatKind::None, ""}, {FormatKind::Number, "number"}, {FormatKind::Date, "date"}};
constexpr EnumName<ChartKind> kChartKinds[] = {{ChartKind::Bars, "bars"}, {ChartKind::Line, "line"}};

template <typename E, size_t N>
QString enumText(const EnumName<E> (&names)[N], E value)
{
    for (const auto &n : names) {
        if (n.value == value)
            return QString::fromLatin1(n.name);
    }
    return QString();
}

// Ignores letter case and surrounding blanks, so " Center " matches "center". The array size N is
// deduced from the table, so adding a row needs no other change.
template <typename E, size_t N>
bool parseEnum(const EnumName<E> (&names)[N], const QString &s, E *out)
{
    for (const auto &n : names) {
        if (s.trimmed().compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *out = n.value;
            return true;
        }
    }
    return false;
}

// Lists the sides in a fixed order, so equal frames give equal texts, which the default check in
// propertiesOf relies on.
QString frameText(const FrameSpec &f)
{
    if (f.left && f.top && f.right && f.bottom)
        return QStringLiteral("all");
    QStringList sides;
    if (f.left)
        sides << QStringLiteral("left");
    if (f.top)
        sides << QStringLiteral("top");
    if (f.right)
        sides << QStringLiteral("right");
    if (f.bottom)
        sides << QStringLiteral("bottom");
    return sides.join(u',');
}

// The text replaces the whole set of sides rather than adding to it: "left, Bottom" on a frame
// with only a top side leaves left and bottom. Empty text clears all four. One unknown word
// rejects everything, even when valid sides came before it.
bool parseFrame(const QString &s, FrameSpec *f)
{
    // Starts from the current frame so that its width and colour survive; they are properties of
    // their own.
    FrameSpec r = *f;
    r.left = r.top = r.right = r.bottom = false;
    for (const QString &part : s.split(u',', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed().toLower();
        if (p == u"all")
            r.left = r.top = r.right = r.bottom = true;
        else if (p == u"left")
            r.left = true;
        else if (p == u"top")
            r.top = true;
        else if (p == u"right")
            r.right = true;
        else if (p == u"bottom")
            r.bottom = true;
        else if (!p.isEmpty())
            return false;
    }
    *f = r;
    return true;
}

// Shorthands for the common property shapes.
template <typename T>
Descriptor<T> lengthProp(const char *name, unsigned kinds, double T::*member, bool positive = false)
{
    return {name, kinds, [member](const T &t) { return lengthText(t.*member); },
            [member, positive](T &t, const QString &s) { return parseLength(s, &(t.*member), positive); }};
}

template <typename T>
Descriptor<T> boolProp(const char *name, unsigned kinds, bool T::*member)
{
    return {name, kinds, [member](const T &t) { return boolText(t.*member); },
            [member](T &t, const QString &s) { return parseBool(s, &(t.*member)); }};
}

// Takes any text as it is, untrimmed and unchecked, so setting such a property fails only when it
// does not apply to the kind.
template <typename T>
Descriptor<T> textProp(const char *name, unsigned kinds, QString T::*member)
{
    return {name, kinds, [member](const T &t) { return t.*member; },
            [member](T &t, const QString &s) {
                t.*member = s;
                return true;
            }};
}

// The order of the entries is the order in which propertiesOf lists them. Each name must occur
// once, because setOf stops at the first match.
const std::vector<Descriptor<ReportObject>> &objectDescriptors()
{
    using O = ReportObject;
    static const std::vector<Descriptor<O>> list = {
        textProp<O>("name", kAll, &O::name),
        lengthProp<O>("left", kAll, &O::left),
        lengthProp<O>("top", kAll, &O::top),
        lengthProp<O>("width", kAll, &O::width),
        lengthProp<O>("height", kAll, &O::height),
        textProp<O>("text", kTextLike, &O::text),
        boolProp<O>("allowExpressions", bit(ObjectKind::Text), &O::allowExpressions),
        textProp<O>("expression", bit(ObjectKind::Barcode), &O::expression),
        {"symbology", bit(ObjectKind::Barcode), [](const O &o) { return symbologyName(o.symbology); },
         [](O &o, const QString &s) {
             // Older spellings are accepted but not kept: "Code 128 A" reads back as "Code128".
             const auto sym = symbologyFromName(s);
             if (!sym)
                 return false;
             o.symbology = *sym;
             return true;
         }},
        boolProp<O>("checkDigit", bit(ObjectKind::Barcode), &O::checkDigit),
        boolProp<O>("showText", bit(ObjectKind::Barcode), &O::showText),
        textProp<O>("file", bit(ObjectKind::Picture), &O::file),
        {"imageData", bit(ObjectKind::Picture), [](const O &o) { return QString::fromLatin1(o.imageData.toBase64()); },
         [](O &o, const QString &s) {
             // Strict decoding: a character outside the base64 alphabet rejects the value instead
             // of being skipped, which would leave damaged image bytes.
             const auto r = QByteArray::fromBase64Encoding(s.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
             if (!r)
                 return false;
             o.imageData = *r;
             return true;
         }},
        boolProp<O>("keepAspect", bit(ObjectKind::Picture), &O::keepAspect),
        {"chartKind", bit(ObjectKind::Chart), [](const O &o) { return enumText(kChartKinds, o.chartKind); },
         [](O &o, const QString &s) { return parseEnum(kChartKinds, s, &o.chartKind); }},
        textProp<O>("dataBand", bit(ObjectKind::Chart), &O::dataBand),
        textProp<O>("category", bit(ObjectKind::Chart), &O::category),
        textProp<O>("value", bit(ObjectKind::Chart), &O::value),
        {"font", kFonted, [](const O &o) { return o.font.family; },
         [](O &o, const QString &s) {
             if (s.trimmed().isEmpty())
                 return false;
             o.font.family = s.trimmed();
             return true;
         }},
        {"fontSize", kFonted, [](const O &o) { return lengthText(o.font.size); },
         [](O &o, const QString &s) { return parseLength(s, &o.font.size, true); }},
        {"bold", kFonted, [](const O &o) { return boolText(o.font.bold); }, [](O &o, const QString &s) { return parseBool(s, &o.font.bold); }},
        {"italic", kFonted, [](const O &o) { return boolText(o.font.italic); },
         [](O &o, const QString &s) { return parseBool(s, &o.font.italic); }},
        {"underline", bit(ObjectKind::Text), [](const O &o) { return boolText(o.font.underline); },
         [](O &o, const QString &s) { return parseBool(s, &o.font.underline); }},
        {"color", kAll, [](const O &o) { return colorText(o.color); }, [](O &o, const QString &s) { return parseColor(s, &o.color, false); }},
        {"fill", kBoxed, [](const O &o) { return colorText(o.fill); }, [](O &o, const QString &s) { return parseColor(s, &o.fill, true); }},
        {"hAlign", bit(ObjectKind::Text), [](const O &o) { return enumText(kHAligns, o.hAlign); },
         [](O &o, const QString &s) { return parseEnum(kHAligns, s, &o.hAlign); }},
        {"vAlign", bit(ObjectKind::Text), [](const O &o) { return enumText(kVAligns, o.vAlign); },
         [](O &o, const QString &s) { return parseEnum(kVAligns, s, &o.vAlign); }},
        boolProp<O>("wordWrap", bit(ObjectKind::Text), &O::wordWrap),
        boolProp<O>("autoHeight", bit(ObjectKind::Text), &O::autoHeight),
        {"frame", kBoxed, [](const O &o) { return frameText(o.frame); }, [](O &o, const QString &s) { return parseFrame(s, &o.frame); }},
        {"frameWidth", kBoxed, [](const O &o) { return lengthText(o.frame.width); },
         [](O &o, const QString &s) { return parseLength(s, &o.frame.width, true); }},
        {"frameColor", kBoxed, [](const O &o) { return colorText(o.frame.color); },
         [](O &o, const QString &s) { return parseColor(s, &o.frame.color, false); }},
        {"formatKind", kFormatted, [](const O &o) { return enumText(kFormatKinds, o.format.kind); },
         [](O &o, const QString &s) { return parseEnum(kFormatKinds, s, &o.format.kind); }},
        {"format", kFormatted, [](const O &o) { return o.format.pattern; },
         [](O &o, const QString &s) {
             o.format.pattern = s;
             return true;
         }},
        lengthProp<O>("lineWidth", bit(ObjectKind::Line), &O::lineWidth, true),
    };
    return list;
}

// "kind" is itself a property and decides which others apply. Changing it leaves the remaining
// fields as they were, including those the new kind no longer lists.
const std::vector<Descriptor<Band>> &bandDescriptors()
{
    using B = Band;
    static const std::vector<Descriptor<B>> list = {
        {"kind", kAll, [](const B &b) { return bandKindName(b.kind); },
         [](B &b, const QString &s) { return bandKindFromName(s.trimmed(), &b.kind); }},
        textProp<B>("name", kAll, &B::name),
        lengthProp<B>("height", kAll, &B::height),
        textProp<B>("dataSource", kDataBands, &B::dataSource),
        {"rowCount", bandBit(BandKind::MasterData), [](const B &b) { return QString::number(b.rowCount); },
         [](B &b, const QString &s) {
             bool ok = false;
             const int n = s.trimmed().toInt(&ok);
             // Zero is allowed and whole numbers only: "2.5" fails in toInt.
             if (!ok || n < 0)
                 return false;
             b.rowCount = n;
             return true;
         }},
        textProp<B>("masterField", bandBit(BandKind::DetailData), &B::masterField),
        textProp<B>("detailField", bandBit(BandKind::DetailData), &B::detailField),
        textProp<B>("condition", bandBit(BandKind::GroupHeader), &B::condition),
        boolProp<B>("stretch", kAll, &B::stretch),
        boolProp<B>("startNewPage", kBreakingBands, &B::startNewPage),
        boolProp<B>("printOnFirstPage", kPageBands, &B::printOnFirstPage),
    };
    return list;
}

const std::vector<Descriptor<ReportPage>> &pageDescriptors()
{
    using P = ReportPage;
    static const std::vector<Descriptor<P>> list = {
        textProp<P>("name", kAll, &P::name),
        lengthProp<P>("paperWidth", kAll, &P::paperWidth, true),
        lengthProp<P>("paperHeight", kAll, &P::paperHeight, true),
        boolProp<P>("landscape", kAll, &P::landscape),
        boolProp<P>("roll", kAll, &P::roll),
        lengthProp<P>("marginLeft", kAll, &P::marginLeft),
        lengthProp<P>("marginTop", kAll, &P::marginTop),
        lengthProp<P>("marginRight", kAll, &P::marginRight),
        lengthProp<P>("marginBottom", kAll, &P::marginBottom),
    };
    return list;
}

const std::vector<Descriptor<ReportTemplate>> &reportDescriptors()
{
    using R = ReportTemplate;
    static const std::vector<Descriptor<R>> list = {
        textProp<R>("title", kAll, &R::title),
        boolProp<R>("printDialog", kAll, &R::printDialog),
    };
    return list;
}

// Lists the properties whose mask contains `kindBit`, in table order.
template <typename T>
QList<Property> propertiesOf(const std::vector<Descriptor<T>> &list, const T &target, const T &defaults, unsigned kindBit)
{
    QList<Property> out;
    for (const auto &d : list) {
        if (!(d.kinds & kindBit))
            continue;
        const QString value = d.get(target);
        // Compares texts, not fields, so a length that differs from its default only beyond the 15
        // digits of lengthText still counts as default.
        out.push_back({QString::fromLatin1(d.name), value, value == d.get(defaults)});
    }
    return out;
}

// Finds the descriptor by exact name, letter case included, and applies the value. An unknown
// name, a property of another kind and an unusable value each give their own message; `error` may
// be null when the caller does not want it.
template <typename T>
bool setOf(const std::vector<Descriptor<T>> &list, T &target, unsigned kindBit, const QString &name, const QString &value,
           QString *error)
{
    for (const auto &d : list) {
        if (name != QLatin1String(d.name))
            continue;
        if (!(d.kinds & kindBit)) {
            if (error)
                *error = QStringLiteral("\"%1\" özelliği burada kullanılmaz").arg(name);
            return false;
        }
        // Works on a copy and assigns it only after success, which keeps the target unchanged when
        // a setter fails. For a report this copies all its pages too.
        T copy = target;
        if (!d.set(copy, value)) {
            if (error)
                *error = QStringLiteral("\"%1\" özelliği için geçersiz değer: \"%2\"").arg(name, value);
            return false;
        }
        target = std::move(copy);
        return true;
    }
    if (error)
        *error = QStringLiteral("Bilinmeyen özellik: \"%1\"").arg(name);
    return false;
}

} // namespace

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", not
// "0.30000000000000004". The decimal mark does not depend on the locale.
QString lengthText(double value)
{
    QString s = QString::number(value, 'g', 15);
    return s;
}

QList<Property> objectProperties(const ReportObject &object)
{
    // The defaults are a fresh object, so the initial values in the struct decide what isDefault
    // reports; changing one there changes the flag for existing templates.
    ReportObject defaults;
    defaults.kind = object.kind;
    return propertiesOf(objectDescriptors(), object, defaults, bit(object.kind));
}

QList<Property> bandProperties(const Band &band)
{
    Band defaults;
    // The defaults take over the band's own kind, so the "kind" entry always reports isDefault as
    // true.
    defaults.kind = band.kind;
    return propertiesOf(bandDescriptors(), band, defaults, bandBit(band.kind));
}
QList<Property> pageProperties(const ReportPage &page) { return propertiesOf(pageDescriptors(), page, ReportPage{}, kAll); }
QList<Property> reportProperties(const ReportTemplate &report)
{
    return propertiesOf(reportDescriptors(), report, ReportTemplate{}, kAll);
}

bool setObjectProperty(ReportObject &object, const QString &name, const QString &value, QString *error)
{
    return setOf(objectDescriptors(), object, bit(object.kind), name, value, error);
}
// The band's present kind decides what is accepted, so "kind" has to be set before properties that
// only the new kind has: "condition" on a MasterData band fails until the kind is GroupHeader.
bool setBandProperty(Band &band, const QString &name, const QString &value, QString *error)
{
    return setOf(bandDescriptors(), band, bandBit(band.kind), name, value, error);
}
bool setPageProperty(ReportPage &page, const QString &name, const QString &value, QString *error)
{
    return setOf(pageDescriptors(), page, kAll, name, value, error);
}
bool setReportProperty(ReportTemplate &report, const QString &name, const QString &value, QString *error)
{
    return setOf(reportDescriptors(), report, kAll, name, value, error);
}

} // namespace zelvio::reportengine
