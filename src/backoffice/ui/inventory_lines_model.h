#pragma once

#include "backoffice/inventory_count.h"

#include <QAbstractTableModel>

namespace zelvio::backoffice {

// The inventory lines that the filter shows, read-only, with the grid's drawing rules: numbers
// right-aligned, zeros left out, the difference bold red on the button colour, the other data cells
// except the counted quantity on a light background.
class InventoryLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    InventoryLinesModel(const InventoryCount &count, QObject *parent = nullptr);

    void setFilter(InventoryFilter filter);
    InventoryFilter filter() const { return m_filter; }
    // Takes the count's lines again (after a load or a reset).
    void reload();
    const InventoryLine &lineAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const InventoryCount &m_count;
    InventoryFilter m_filter = InventoryFilter::All;
    std::vector<int> m_shown;
};

} // namespace zelvio::backoffice
