/*
 * Encodes barcode data with zint and turns the resulting vector drawing into page items scaled to
 * the wanted box. On a cache miss render lets encodingFor check the data and choose zint's
 * settings, then converts zint's rectangles and strings. Failures return nullptr and are not
 * cached, so a bad request is tried again on the next call. A returned list belongs to the cache
 * and not to the caller.
 */
#include "reportengine/barcode_renderer.h"
#include "reportengine/text_measurer.h"

#include <zint.h>

#include <cmath>
#include <memory>

namespace zelvio::reportengine {

namespace {

// Frees the symbol on each way out of render, early error returns included.
struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// isDigit also accepts digits of other scripts, so the upper bound keeps it to 0 to 9. Empty text
// is refused as well.
bool allDigits(const QString &s)
{
    for (const QChar c : s) {
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    }
    return !s.isEmpty();
}

// zint's symbology and input for one request; an empty `error` when the data can be encoded.
struct Encoding {
    int symbology = BARCODE_CODE128;
    int inputMode = UNICODE_MODE;
    int option2 = 0;
    QByteArray data;
    QString error;
};

Encoding encodingFor(const BarcodeRequest &r)
{
    Encoding e;
    const QString data = r.data.trimmed();
    e.data = data.toUtf8();
    // Picks the symbology by length: checked when the data carries its check digit, plain when
    // zint is to compute it. For EAN-13, 13 digits give BARCODE_EANX_CHK, 12 give BARCODE_EANX,
    // and 10 give an error naming 12 and 13.
    auto digits = [&](std::initializer_list<int> withCheck, std::initializer_list<int> without, int checked, int plain,
                      const char *name) {
        if (!allDigits(data)) {
            e.error = QStringLiteral("%1 yalnızca rakam içerir").arg(QLatin1String(name));
            return;
        }
        for (int n : withCheck) {
            if (data.size() == n) {
                e.symbology = checked;
                return;
            }
        }
        for (int n : without) {
            if (data.size() == n) {
                e.symbology = plain;
                return;
            }
        }
        QStringList lengths;
        for (int n : without)
            lengths << QString::number(n);
        for (int n : withCheck)
            lengths << QString::number(n);
        e.error = QStringLiteral("%1 için %2 rakam gerekir").arg(QLatin1String(name), lengths.join(QStringLiteral(" ya da ")));
    };
    switch (r.symbology) {
    case Symbology::Ean8:
        digits({8}, {7}, BARCODE_EANX_CHK, BARCODE_EANX, "EAN-8");
        break;
    case Symbology::Ean13:
        digits({13}, {12}, BARCODE_EANX_CHK, BARCODE_EANX, "EAN-13");
        break;
    case Symbology::UpcA:
        digits({12}, {11}, BARCODE_UPCA_CHK, BARCODE_UPCA, "UPC-A");
        break;
    case Symbology::UpcE:
        digits({8}, {6, 7}, BARCODE_UPCE_CHK, BARCODE_UPCE, "UPC-E");
        break;
    case Symbology::Codabar: {
        e.symbology = BARCODE_CODABAR;
        // Upper case comes first so that lower-case guards are recognised: a123b becomes A123B,
        // while 123 becomes A123A.
        QString d = data.toUpper();
        auto isGuard = [](QChar c) { return c >= u'A' && c <= u'D'; };
        if (d.isEmpty() || !isGuard(d.front()) || !isGuard(d.back()))
            d = u'A' + d + u'A';
        e.data = d.toLatin1();
        e.option2 = r.checkDigit ? 1 : 0;
        break;
    }
    case Symbology::Code39:
        e.symbology = BARCODE_CODE39;
        e.option2 = r.checkDigit ? 1 : 0;
        break;
    case Symbology::Code128:
        e.symbology = BARCODE_CODE128;
        break;
    case Symbology::Gs1_128:
        e.symbology = BARCODE_GS1_128;
        e.inputMode = GS1_MODE | (data.startsWith(u'(') ? GS1PARENS_MODE : 0);
        break;
    }
    // The digit-only kinds have already refused empty data through allDigits, and their message is
    // kept.
    if (data.isEmpty() && e.error.isEmpty())
        e.error = QStringLiteral("barkod verisi boş");
    return e;
}

} // namespace

const std::vector<PageItem> *BarcodeRenderer::render(const BarcodeRequest &request, float width, float height, QString *error)
{
    // Everything that changes the drawing is part of the key. Family and data go in with one arg
    // call, so a %8 inside the family text is not taken for a placeholder.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(int(request.symbology))
                            .arg(request.checkDigit)
                            .arg(request.showText)
                            .arg(request.color)
                            .arg(double(width))
                            .arg(double(height))
                            .arg(request.fontFamily, request.data);
    auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd())
        return &cached.value();

    const Encoding enc = encodingFor(request);
    auto fail = [&](const QString &why) -> const std::vector<PageItem> * {
        if (error)
            *error = QStringLiteral("Barkod çizilemedi (%1 \"%2\"): %3").arg(symbologyName(request.symbology), request.data, why);
        return nullptr;
    };
    if (!enc.error.isEmpty())
        return fail(enc.error);

    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return fail(QStringLiteral("bellek yetersiz"));
    symbol->symbology = enc.symbology;
    symbol->input_mode = enc.inputMode;
    symbol->option_2 = enc.option2;
    symbol->show_hrt = request.showText ? 1 : 0;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(enc.data.constData()),
                                                     int(enc.data.size()), 0);
    // Results below ZINT_ERROR are warnings, and the drawing is still used. The size checks also
    // keep the divisions below from dividing by zero.
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        return fail(QString::fromUtf8(symbol->errtxt));

    const zint_vector *v = symbol->vector;
    // Width and height are scaled separately, so the drawing fills the box: 100 by 50 in a box of
    // 300 by 100 gives 3 and 2.
    const float sx = width / v->width;
    const float sy = height / v->height;
    std::vector<PageItem> items;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        if (r->colour == 8) // white: the background shows through
            continue;
        items.push_back(RectItem{r->x * sx, r->y * sy, r->width * sx, r->height * sy, request.color});
    }
    for (const zint_vector_string *s = v->strings; s; s = s->next) {
        // The font follows the smaller scale, so the tighter direction of the box decides. A size
        // of 7.3 points is rounded to 7.5, and nothing goes below 1 point.
        FontSpec spec;
        if (!request.fontFamily.isEmpty())
            spec.family = request.fontFamily;
        // Half-point steps keep the number of distinct fonts of a long list small.
        spec.size = qMax(1.0, std::round(double(s->fsize * qMin(sx, sy)) / kUnitsPerPoint * 2) / 2);
        const int font = m_measurer.fontIndex(spec);
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        const float w = m_measurer.textWidth(font, text);
        // zint gives an anchor point: 0 centres the text on it, 2 ends the text there, and
        // otherwise the text starts there.
        float x = s->x * sx;
        if (s->halign == 0)
            x -= w / 2;
        else if (s->halign == 2)
            x -= w;
        items.push_back(TextItem{x, s->y * sy, quint16(font), request.color, text});
    }
    return &m_cache.insert(key, std::move(items)).value();
}

} // namespace zelvio::reportengine
