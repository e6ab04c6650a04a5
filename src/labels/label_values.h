#pragma once

#include "util/fixed_point.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace zelvio::datastore {
class Connection;
}
namespace zelvio::reportengine {
class Report;
}

namespace zelvio::labels {

// The product columns a label shows.
struct LabelProduct {
    qint64 id = 0;
    QString barcode;     // URUN_BARKOD
    QString kind;        // BARKOD_TIP
    QString name;        // URUN_TANIM
    QString brand;       // URUN_MARKA
    QString specialCode; // URUN_OZELKOD
    int vat = 0;         // URUN_KDV
    util::Money price;   // URUN_SATISFIYAT
};

// The product as stored now; empty when it was deleted meanwhile.
std::optional<LabelProduct> readLabelProduct(datastore::Connection &connection, qint64 productId);

// Everything one label shows besides its layout.
struct LabelInput {
    LabelProduct product;
    QString companyName;
    QString note;
    QDate production;
    QDate expiry;
    bool hideWholeCents = false; // "Tamsayı fiyatlarda sıfırları gizle"
};

// The company name as labels print it: its first blank removed, then its first "," made "-"
// ("ABC Gıda, Şube 2" → "ABCGıda- Şube 2").
QString depoText(const QString &companyName);

// The label price: "1.234,50" with grouping and two decimals; with `hideWholeCents` a whole price
// without decimals ("1234") and any other without grouping ("1234,50", "5,05"). The sign is kept
// also where the whole part is zero ("-0,50").
QString KurusKontrol(util::Money price, bool hideWholeCents);

// The template variables and their values, as the texts to print.
QList<QPair<QString, QString>> labelVariables(const LabelInput &input);

// Sets the variables as literal texts: a product name with quotes, brackets or operators prints as
// it was typed, never evaluated.
void fillLabelVariables(reportengine::Report &report, const LabelInput &input);

} // namespace zelvio::labels
