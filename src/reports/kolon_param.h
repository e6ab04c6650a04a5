#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace zelvio::reports {

// One choice of a list parameter ("mListLink"): the caption shown, and the record id it stands for
// when the column holds ids ("referans").
struct ListChoice {
    QString caption;
    std::optional<qint64> id;
};

// One row of the filter dialog: what the caller asks (caption, kind, column, lists) and what the user
// filled in. V1/V2 are the display texts, D1/D2 the values the query uses; an empty V means "not set".
// For a sort row ("mCombo") fieldValue2/fieldDBValue2 hold the "|"-separated captions and columns.
struct TKolonParam {
    QString fieldCaption, fieldType, fieldDBType, fieldName;
    QList<ListChoice> lists; // copied (the dialog owns its rows)
    bool valueLists = false;
    QString browser; // "stok", "cari", "banka", "none"
    bool valModified = false;
    QString fieldValue1;
    QVariant fieldDBValue1;
    QString fieldValue2;
    QVariant fieldDBValue2;

    bool isKind(const QString &kind) const { return fieldType.compare(kind, Qt::CaseInsensitive) == 0; }
    bool isDBType(const QString &type) const { return fieldDBType.compare(type, Qt::CaseInsensitive) == 0; }
    // "V1 — V2" when both are set, else V1; an amount range shows only when both amounts are non-zero.
    QString valueText() const;
    // Empties both value pairs; a sort row keeps its lists and loses only the chosen sort.
    void clear();
    // A sort row's columns to choose from (fieldDBValue2 split at "|"), the only orders it can give.
    QStringList sortColumns() const;
};

} // namespace zelvio::reports
