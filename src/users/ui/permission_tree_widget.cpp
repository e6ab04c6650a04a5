/*
 * Translates between the permission tree and a QTreeWidget that displays it. fillTreeWidget builds
 * the items and stores each node's index in its item; showTreeStates later uses that index to find
 * the node again and refresh its check mark, so the items must come from the same tree.
 */
#include "users/ui/permission_tree_widget.h"
#include "users/permission_tree.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace zelvio::users {

Qt::CheckState checkStateOf(int state)
{
    // A value outside the known states shows as unchecked, never as granted.
    switch (state) {
    case state::Granted:
        return Qt::Checked;
    case state::PartlyGranted:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

int stateOfCheck(Qt::CheckState check)
{
    switch (check) {
    case Qt::Checked:
        return state::Granted;
    case Qt::PartiallyChecked:
        return state::PartlyGranted;
    default:
        return state::NotGranted;
    }
}

int nodeOfItem(const QTreeWidgetItem *item) { return item ? item->data(0, nodeRole).toInt() : -1; }

namespace {

// Builds the item with its whole subtree by recursion. The returned item has no parent yet;
// addChild or addTopLevelItem takes ownership of it.
QTreeWidgetItem *makeItem(const PermissionTree &tree, int index)
{
    auto *item = new QTreeWidgetItem(QStringList{tree.node(index).caption});
    // Not Qt's own automatic tri-state: a parent must show the state that was stored for it until
    // the user ticks something below it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setData(0, nodeRole, index);
    item->setCheckState(0, checkStateOf(tree.node(index).state));
    for (const int child : tree.node(index).children)
        item->addChild(makeItem(tree, child));
    return item;
}

} // namespace

void fillTreeWidget(const PermissionTree &tree, QTreeWidget *widget)
{
    const QSignalBlocker block(widget);
    widget->clear();
    for (const int top : tree.topLevel())
        widget->addTopLevelItem(makeItem(tree, top));
    widget->expandAll();
}

void showTreeStates(const PermissionTree &tree, QTreeWidget *widget)
{
    // setCheckState makes the widget emit itemChanged; unblocked, this refresh would look like
    // ticks by the user.
    const QSignalBlocker block(widget);
    for (QTreeWidgetItemIterator it(widget); *it; ++it) {
        const int index = nodeOfItem(*it);
        if (index >= 0 && index < tree.size())
            (*it)->setCheckState(0, checkStateOf(tree.node(index).state));
    }
}

} // namespace zelvio::users
