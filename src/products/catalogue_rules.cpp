/*
 * Holds the rules behind the product list: when a row counts as low on stock, how a product is
 * deleted, how the shared query is put on one product, and what the record information says. Each
 * function stands alone and takes the connection, dataset, widget or column values it works on.
 * The only object kept between calls is the constant query text in positionProductQuery.
 */
#include "products/catalogue_rules.h"

#include "datastore/connection.h"
#include "datastore/dataset.h"
#include "products/catalogue_texts.h"
#include "util/fixed_point.h"
#include "util/turkish_text.h"

#include <QLocale>
#include <QWidget>

namespace zelvio::products {

namespace {

// Reads a column value as a quantity, trying the exact types first and text last. "12" is taken as
// a whole number, while "12.5" fails there and goes on to tryParseDb.
std::optional<util::Quantity> quantityOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    if (v.userType() == qMetaTypeId<util::Quantity>())
        return v.value<util::Quantity>();
    if (v.userType() == qMetaTypeId<util::Money>())
        return util::Quantity::from(v.value<util::Money>());
    bool ok = false;
    const qlonglong whole = v.toLongLong(&ok);
    if (ok)
        return util::Quantity::fromInt(whole);
    const auto parsed = util::Quantity::tryParseDb(v.toString());
    return parsed;
}

} // namespace

bool isAtOrBelowMinimum(const QVariant &stock, const QVariant &minimum)
{
    const auto s = quantityOf(stock);
    const auto m = quantityOf(minimum);
    // A missing or unreadable side gives false, so such a row is not flagged.
    return s && m && *s <= *m;
}

void deleteProductWithMovements(datastore::Connection &connection, qint64 productId)
{
    datastore::Transaction t(connection);
    // Movements go before the product they refer to, and the single commit comes after both.
    connection.exec(QStringLiteral("delete from islem where ISLEM_URUNREF = :URUNREF"),
                    {{QStringLiteral("URUNREF"), productId}});
    connection.exec(QStringLiteral("delete from urunler where URUN_ID = :URUN_ID"), {{QStringLiteral("URUN_ID"), productId}});
    t.commit();
}

QString quickSaleButtonName(qint64 productId)
{
    return QStringLiteral("_x") + QString::number(productId) + QStringLiteral("HizliSatTus");
}

void removeQuickSaleButton(QWidget &mainWindow, qint64 productId)
{
    delete mainWindow.findChild<QWidget *>(quickSaleButtonName(productId));
}

bool positionProductQuery(datastore::Dataset &mqUrunler, qint64 productId)
{
    static const QString one = QStringLiteral("select * from urunler where URUN_ID = :URUN_ID");
    // A pending edit is dropped before the statement or its parameter changes.
    if (mqUrunler.isEditing())
        mqUrunler.cancel();
    if (mqUrunler.sql() != one)
        mqUrunler.setSql(one);
    mqUrunler.params().set(QStringLiteral("URUN_ID"), productId);
    // Closing first makes the open run again with the new id.
    mqUrunler.close();
    mqUrunler.open();
    return !mqUrunler.isEmpty();
}

AuditLine auditLine(const QVariant &user, const QVariant &when)
{
    const QString name = user.toString().trimmed();
    if (name.isEmpty())
        return {};
    AuditLine line;
    line.user = util::UpperCaseEx(name);
    const QDateTime at = when.toDateTime();
    if (at.isValid()) {
        line.dateTime = at.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        // Sunday is 7 in Qt, and 7 % 7 = 0 picks "Pazar"; Wednesday, 3, picks "Çarşamba".
        line.weekDay = catalogue_text::WeekDays[at.date().dayOfWeek() % 7] + QLatin1Char(',');
    }
    return line;
}

} // namespace zelvio::products
