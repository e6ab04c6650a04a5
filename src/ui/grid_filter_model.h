#pragma once

#include <QSortFilterProxyModel>
#include <QVector>

namespace zelvio::ui {

// The rows that pass the grid's filter row: a row passes when, for every column with a filter text,
// the cell's display text contains that text. Texts are compared in Turkish upper case, so "i" and
// "ı" stay different letters while the case of the typing does not matter.
class GridFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setColumnFilter(int column, const QString &text);
    QString columnFilter(int column) const;
    void clearFilters();
    bool hasFilters() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QVector<QString> m_filters; // by source column, already in Turkish upper case
    QVector<QString> m_typed;   // as typed
};

} // namespace zelvio::ui
