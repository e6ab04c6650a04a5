/*
 * Keeps the permission nodes in one flat vector and links parents and children by index, which
 * stays valid when the vector grows where pointers would not. build() turns rows in any order into
 * the tree; treeOrder() and path() read it, and find() and stateOf() rest on those two.
 * setChecked() pushes a new state down to the descendants and then works the result upwards.
 */
#include "users/permission_tree.h"

#include "util/turkish_text.h"

#include <QHash>
#include <QStringList>
#include <list>

namespace zelvio::users {

void PermissionTree::clear()
{
    m_nodes.clear();
    m_top.clear();
    m_unplaced = 0;
}

bool PermissionTree::build(const std::vector<PermissionRow> &rows)
{
    clear();
    QHash<int, int> indexOfId; // first placed node of each YETKI_ID
    // The parent must already be in the vector, as its child list is extended here. The caption is
    // cut to captionLength before it is stored, so paths are made of cut captions too.
    auto place = [&](const PermissionRow &row, int parent) {
        PermissionNode n;
        n.id = row.id;
        n.parentId = row.parentId;
        n.state = row.state;
        n.caption = row.caption.left(captionLength);
        n.parent = parent;
        const int index = int(m_nodes.size());
        m_nodes.push_back(std::move(n));
        if (parent < 0)
            m_top.push_back(index);
        else
            m_nodes[size_t(parent)].children.push_back(index);
        // When an id occurs twice both rows become nodes, but children are attached to the one
        // placed first.
        if (!indexOfId.contains(row.id))
            indexOfId.insert(row.id, index);
    };

    std::list<const PermissionRow *> waiting;
    for (const PermissionRow &row : rows) {
        if (row.parentId == 0)
            place(row, -1);
        else
            waiting.push_back(&row);
    }

    bool placedAny = true;
    // For rows 3 (parent 2), 2 (parent 1) and 1 (top), node 1 is already placed; the first pass
    // skips 3 and places 2, the second places 3. A row whose parent 99 does not exist makes a pass
    // that places nothing, which ends the loop with that row counted as unplaced.
    while (!waiting.empty() && placedAny) {
        placedAny = false;
        for (auto it = waiting.begin(); it != waiting.end();) {
            const auto parent = indexOfId.constFind((*it)->parentId);
            if (parent == indexOfId.constEnd()) {
                ++it;
                continue;
            }
            place(**it, parent.value());
            it = waiting.erase(it);
            placedAny = true;
        }
    }
    m_unplaced = int(waiting.size());
    return waiting.empty();
}

std::vector<int> PermissionTree::treeOrder() const
{
    std::vector<int> order;
    order.reserve(m_nodes.size());
    // The stack is filled in reverse because it is emptied from the back. With top nodes A and B,
    // and C and D under A, it gives A, C, D, B.
    std::vector<int> stack(m_top.rbegin(), m_top.rend());
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        order.push_back(i);
        const auto &kids = m_nodes[size_t(i)].children;
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return order;
}

QString PermissionTree::path(int index) const
{
    QStringList parts;
    // Climbs through the parent indices until the -1 of a top node, putting each caption in front
    // of those collected so far.
    for (int i = index; i >= 0; i = m_nodes[size_t(i)].parent)
        parts.prepend(m_nodes[size_t(i)].caption);
    return util::UpperCaseEx(parts.join(QLatin1Char('\\')));
}

int PermissionTree::find(const QString &wanted) const
{
    const QString upper = util::UpperCaseEx(wanted);
    for (const int i : treeOrder()) {
        if (path(i) == upper)
            return i;
    }
    return -1;
}

int PermissionTree::stateOf(const QString &wanted) const
{
    const int i = find(wanted);
    // 0 is none of the three check states, so a caller can tell an unknown path from a stored
    // NotGranted.
    return i < 0 ? 0 : m_nodes[size_t(i)].state;
}

void PermissionTree::setChecked(int index, int newState)
{
    if (index < 0 || index >= size())
        return;
    // The cascade has to come first, since settling the ancestors reads the children's new states.
    cascade(index, newState);
    settleAncestors(index);
}

void PermissionTree::cascade(int index, int newState)
{
    PermissionNode &n = m_nodes[size_t(index)];
    n.state = newState;
    for (const int child : n.children)
        cascade(child, newState);
}

void PermissionTree::settleAncestors(int index)
{
    // Goes from the nearest parent upwards, so each level reads children that are already settled.
    // Children with 2 and 1 make their parent 3; a grandparent above it with children 3 and 2
    // becomes 3 as well. front() is valid because every parent reached here has at least the child
    // it was reached from.
    for (int p = m_nodes[size_t(index)].parent; p >= 0; p = m_nodes[size_t(p)].parent) {
        PermissionNode &parent = m_nodes[size_t(p)];
        int common = m_nodes[size_t(parent.children.front())].state;
        for (const int child : parent.children) {
            if (m_nodes[size_t(child)].state != common) {
                common = state::PartlyGranted;
                break;
            }
        }
        parent.state = common;
    }
}

} // namespace zelvio::users
