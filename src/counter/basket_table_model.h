#pragma once

#include <QAbstractTableModel>

namespace zelvio::counter {

class Basket;

// The basket as the list widget sees it: every column in display order, headed by its caption,
// numbers shown in the column's format. Read-only: the counter has no rules for an edited cell, so
// lines change only by scanning and deleting.
class BasketTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The column's name ("cTUTAR"), for layouts saved by name.
    static constexpr int ColumnNameRole = Qt::UserRole + 1;

    explicit BasketTableModel(Basket &basket, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    Basket &m_basket;
};

} // namespace zelvio::counter
