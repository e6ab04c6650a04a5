#include "counter/held_basket_file.h"

#include "util/errors.h"
#include "util/fixed_point.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <cmath>

namespace zelvio::counter {

namespace {

const QByteArray kMarker = QByteArrayLiteral("ZELVIO BEKLEYEN SEPET 1");
const QByteArray kCountTag = QByteArrayLiteral("SATIR ");
const QByteArray kSumTag = QByteArrayLiteral("SHA256 ");
// Any basket is far below this; a count beyond it is a damaged file, not a reason to allocate.
constexpr qsizetype kMaxLines = 100'000;

QString damaged() { return QStringLiteral("Bekleyen sepet dosyası bozuk veya eksik; sepet geri çağrılamadı."); }

QByteArray checksum(QByteArrayView body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

// One cell as a type letter, ":" and its exact value; "-" for an empty (null) cell.
QByteArray encodeCell(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QByteArrayLiteral("-");
    const int type = v.metaType().id();
    if (type == qMetaTypeId<util::Money>())
        return "M:" + v.value<util::Money>().toDbText().toLatin1();
    if (type == qMetaTypeId<util::Quantity>())
        return "Q:" + v.value<util::Quantity>().toDbText().toLatin1();
    if (type == qMetaTypeId<util::Rate>())
        return "R:" + v.value<util::Rate>().toDbText().toLatin1();
    switch (type) {
    case QMetaType::QString:
        return "S:" + QUrl::toPercentEncoding(v.toString());
    case QMetaType::Int:
        return "I:" + QByteArray::number(v.toInt());
    case QMetaType::LongLong:
        return "L:" + QByteArray::number(v.toLongLong());
    case QMetaType::Double:
        // Seventeen digits bring a double back bit for bit.
        return "D:" + QByteArray::number(v.toDouble(), 'g', 17);
    default:
        throw util::FileError(QStringLiteral("Sepet satırındaki bir değer saklanamadı (%1).")
                                  .arg(QString::fromLatin1(v.metaType().name())));
    }
}

// An exact amount from its database text; `ok` says whether the text was one.
template <class Exact>
QVariant exactValue(const QString &text, bool &ok)
{
    const auto value = Exact::tryParseDb(text);
    ok = value.has_value();
    return ok ? QVariant::fromValue(*value) : QVariant();
}

QVariant decodeCell(QByteArrayView cell)
{
    if (cell == "-")
        return {};
    if (cell.size() < 2 || cell[1] != ':')
        throw util::FileError(damaged());
    const QByteArrayView value = cell.sliced(2);
    const QString text = QString::fromLatin1(value);
    bool ok = true;
    QVariant out;
    switch (cell[0]) {
    case 'S':
        return QUrl::fromPercentEncoding(value.toByteArray());
    case 'M':
        out = exactValue<util::Money>(text, ok);
        break;
    case 'Q':
        out = exactValue<util::Quantity>(text, ok);
        break;
    case 'R':
        out = exactValue<util::Rate>(text, ok);
        break;
    case 'I':
        out = text.toInt(&ok);
        break;
    case 'L':
        out = text.toLongLong(&ok);
        break;
    case 'D':
        out = text.toDouble(&ok);
        break;
    default:
        ok = false;
    }
    if (!ok)
        throw util::FileError(damaged());
    return out;
}

// The digest only proves the file is whole, not that its values are: a file written by hand (or by a
// faulty build) may carry a NaN, an infinity or a word in an amount column, and once recalled such a
// line breaks every total computed after it. Each cell is read here the way the counter will read it,
// so a value that cannot be used refuses the file as damaged instead.
void checkValues(const BasketLine &line)
{
    for (const BasketColumnInfo &info : basketColumns()) {
        const QVariant &cell = line.cell(info.column);
        if (cell.metaType().id() == QMetaType::Double && !std::isfinite(cell.toDouble()))
            throw util::FileError(damaged());
        try {
            if (info.column == BasketColumn::cADET)
                util::Quantity::fromVariant(cell);
            else if (info.numeric)
                util::Money::fromVariant(cell);
        } catch (const std::exception &) { // ConversionError, or a value beyond the amounts' range
            throw util::FileError(damaged());
        }
    }
    const QVariant &id = line.cell(BasketColumn::cURUNID);
    bool ok = true;
    if (id.isValid() && !id.isNull())
        id.toLongLong(&ok);
    if (!ok)
        throw util::FileError(damaged());
}

} // namespace

QByteArray encodeHeldBasket(const QList<BasketLine> &lines)
{
    QByteArray out = kMarker + '\n' + kCountTag + QByteArray::number(lines.size()) + '\n';
    for (const BasketLine &line : lines) {
        for (std::size_t c = 0; c < line.cells.size(); ++c) {
            if (c > 0)
                out += '\t';
            out += encodeCell(line.cells[c]);
        }
        out += '\n';
    }
    out += kSumTag + checksum(out) + '\n';
    return out;
}

QList<BasketLine> decodeHeldBasket(const QByteArray &bytes)
{
    // The checksum covers everything before its own line, which must be the last one.
    if (bytes.size() < 2 || !bytes.endsWith('\n'))
        throw util::FileError(damaged());
    const qsizetype sumLine = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
    const QByteArrayView body = QByteArrayView(bytes).first(sumLine);
    const QByteArrayView sum = QByteArrayView(bytes).sliced(sumLine, bytes.size() - sumLine - 1);
    if (!sum.startsWith(kSumTag) || sum.sliced(kSumTag.size()) != checksum(body))
        throw util::FileError(damaged());

    const QList<QByteArray> rows = body.toByteArray().split('\n');
    // Marker, count, the lines, and the empty piece after the last line break.
    if (rows.size() < 3 || rows[0] != kMarker || !rows[1].startsWith(kCountTag))
        throw util::FileError(damaged());
    bool ok = false;
    const qsizetype count = rows[1].sliced(kCountTag.size()).toLongLong(&ok);
    if (!ok || count < 0 || count > kMaxLines || rows.size() != count + 3)
        throw util::FileError(damaged());

    QList<BasketLine> lines;
    lines.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QList<QByteArray> cells = rows[i + 2].split('\t');
        if (cells.size() != kBasketColumnCount)
            throw util::FileError(damaged());
        BasketLine line;
        for (int c = 0; c < kBasketColumnCount; ++c)
            line.cells[static_cast<std::size_t>(c)] = decodeCell(cells[c]);
        checkValues(line);
        lines.append(std::move(line));
    }
    return lines;
}

void writeHeldBasketFile(const QString &path, const QList<BasketLine> &lines)
{
    const QByteArray bytes = encodeHeldBasket(lines);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw util::FileError(QStringLiteral("Bekleyen sepet \"%1\" dosyasına yazılamadı: %2")
                                  .arg(QFileInfo(path).fileName(), file.errorString()));
}

QList<BasketLine> readHeldBasketFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw util::FileError(QStringLiteral("Bekleyen sepet \"%1\" dosyası okunamadı: %2")
                                  .arg(QFileInfo(path).fileName(), file.errorString()));
    return decodeHeldBasket(file.readAll());
}

} // namespace zelvio::counter
