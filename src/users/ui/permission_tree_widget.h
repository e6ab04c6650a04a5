#pragma once

#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

namespace zelvio::users {

class PermissionTree;

// The check mark shown for a stored state and the state a check mark stands for.
Qt::CheckState checkStateOf(int state);
int stateOfCheck(Qt::CheckState check);

// Refills `widget` with one checkable item per node, nested as in the tree, each item carrying its
// node index under nodeRole. The widget keeps no state of its own: ticks go back into the tree.
constexpr int nodeRole = Qt::UserRole + 1;
void fillTreeWidget(const PermissionTree &tree, QTreeWidget *widget);
// Shows the tree's current states again (after a tick cascaded through it).
void showTreeStates(const PermissionTree &tree, QTreeWidget *widget);
int nodeOfItem(const QTreeWidgetItem *item);

} // namespace zelvio::users
