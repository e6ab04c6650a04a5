#include "backoffice/ui/mapping_row_delegate.h"

#include "backoffice/stock_import_mapping.h"

#include <QComboBox>
#include <QTimer>

namespace zelvio::backoffice {

namespace {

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
    box->addItems(offeredFields(mappingRowOf(index.model()), index.column()));
    // A choice is taken at once, as the user expects from a drop-down in a grid.
    connect(box, &QComboBox::activated, this, [this, box] {
        auto *self = const_cast<MappingRowDelegate *>(this);
        Q_EMIT self->commitData(box);
        Q_EMIT self->closeEditor(box);
    });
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
    const int at = box->findText(index.data(Qt::EditRole).toString());
    box->setCurrentIndex(at);
}

void MappingRowDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (box->currentIndex() >= 0)
        model->setData(index, box->currentText(), Qt::EditRole);
}

void MappingRowDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!qobject_cast<QComboBox *>(editor)) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    QRect r = option.rect;
    r.setWidth(dropDownWidth);
    editor->setGeometry(r);
}

} // namespace zelvio::backoffice
