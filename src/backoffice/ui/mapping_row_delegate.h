#pragma once

#include <QStyledItemDelegate>

namespace zelvio::backoffice {

// Edits the cells of the import grid: a cell of the mapping row opens a drop-down of the product
// fields the column may take (no typing), other cells a plain text editor.
class MappingRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int dropDownWidth = 180;
    static constexpr int dropDownEntries = 20;

    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace zelvio::backoffice
