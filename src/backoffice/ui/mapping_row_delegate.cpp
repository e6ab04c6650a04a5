/*
 * Lets row 0 of the import grid be edited by choosing from a list, while the other rows fall
 * through to the standard Qt editor. Each override repeats that split: creation tests the row, and
 * the later steps test whether the editor is a QComboBox. The box shows captions but carries the
 * field names as item data, and those names are what is read from and written to the model.
 */
#include "backoffice/ui/mapping_row_delegate.h"

#include "backoffice/stock_import_mapping.h"

#include <QComboBox>
#include <QTimer>

#include <algorithm>

namespace zelvio::backoffice {

namespace {

// Collects row 0 in column order, so an entry's position in the list is its column number.
QStringList mappingRowOf(const QAbstractItemModel *model)
{
    QStringList row;
    for (int c = 0; c < model->columnCount(); ++c)
        row << model->index(0, c).data(Qt::EditRole).toString();
    return row;
}

} // namespace

QWidget *MappingRowDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.row() != 0)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cbAlan"));
    box->setEditable(false);
    box->setMaxVisibleItems(dropDownEntries);
    // The row is read anew each time an editor opens, so the offered fields follow the choices
    // made so far in the other columns.
    for (const QString &field : offeredFields(mappingRowOf(index.model()), index.column()))
        box->addItem(fieldCaption(field), field);
    // A choice is taken at once, as the user expects from a drop-down in a grid.
    connect(box, &QComboBox::activated, this, [this, box] {
        // createEditor is const but these signals are not, hence the cast. The commit must come
        // before the close, which ends the editor.
        auto *self = const_cast<MappingRowDelegate *>(this);
        Q_EMIT self->commitData(box);
        Q_EMIT self->closeEditor(box);
    });
    // The view places and shows the editor only after this function returns, so the popup waits
    // for the next pass of the event loop. With the box as context, the call is dropped if the box
    // is destroyed first.
    QTimer::singleShot(0, box, [box] {
        if (box->isVisible())
            box->showPopup();
    });
    return box;
}

void MappingRowDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // findData gives -1 for a value that is not offered, which leaves the box without a selection;
    // setModelData then keeps the cell as it was.
    box->setCurrentIndex(box->findData(index.data(Qt::EditRole).toString()));
}

void MappingRowDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (box->currentIndex() >= 0)
        model->setData(index, box->currentData().toString(), Qt::EditRole);
}

void MappingRowDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!qobject_cast<QComboBox *>(editor)) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    // Position and height come from the cell, but the width may run over its neighbours: a hint of
    // 140 gives 180, a hint of 230 stays 230.
    QRect r = option.rect;
    // As wide as the longest caption needs, at least the usual width.
    r.setWidth(std::max(dropDownWidth, editor->sizeHint().width()));
    editor->setGeometry(r);
}

} // namespace zelvio::backoffice
