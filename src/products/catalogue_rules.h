#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class QWidget;

namespace zelvio::datastore {
class Connection;
class Dataset;
} // namespace zelvio::datastore

namespace zelvio::products {

// The chosen product of a picker copy of the product list.
struct returnvalues {
    qint64 id = 0;
    QString barkod;
    QString tanim;
    int kdv = 0;
    QString birim;
    QVariant alisFiyat;  // util::Money
    QVariant satisFiyat; // util::Money
    int mresult = 0;     // 1 (OK) when a row was chosen
    QString ozel_kod;
    QString marka;
};

// A row shows red when the stock and the minimum level are both there and the stock has come down
// to the minimum or below it.
bool isAtOrBelowMinimum(const QVariant &stock, const QVariant &minimum);

// Deletes the product and every movement of it in one transaction. The stock triggers stay on: the
// only stock they change is the product's own, which goes with it.
void deleteProductWithMovements(datastore::Connection &connection, qint64 productId);

// The quick-sale button of a product on the main window is named "_x" + URUN_ID + "HizliSatTus".
QString quickSaleButtonName(qint64 productId);
// Deletes that button among `mainWindow`'s children, if there is one.
void removeQuickSaleButton(QWidget &mainWindow, qint64 productId);

// Puts the shared product query on one product (none for 0), as the product card works on its
// current row; the query never holds the whole catalogue. False when the product is gone.
bool positionProductQuery(datastore::Dataset &mqUrunler, qint64 productId);

// One half of the record information: the user in upper case, the local date-time and the weekday
// name with a trailing comma; all blank when the user column is empty.
struct AuditLine {
    QString user;
    QString dateTime;
    QString weekDay;
};
AuditLine auditLine(const QVariant &user, const QVariant &when);

} // namespace zelvio::products
