#pragma once

#include <QString>
#include <vector>

namespace zelvio::users {

// Check state of a permission node, as stored in kullanici_yetki.YETKI_DURUM.
namespace state {
constexpr int NotGranted = 1;
constexpr int Granted = 2;
constexpr int PartlyGranted = 3;
} // namespace state

// One row of the permission query.
struct PermissionRow {
    int id = 0;       // YETKI_ID
    int parentId = 0; // YETKI_LEVEL: the parent's YETKI_ID, 0 at the top
    int state = state::NotGranted;
    QString caption;  // YETKI_ADI
};

struct PermissionNode {
    int id = 0;
    int parentId = 0;
    int state = state::NotGranted;
    QString caption;            // at most captionLength characters
    int parent = -1;            // index of the parent node; -1 at the top
    std::vector<int> children;  // indices, in the order they were placed
};

// The permission tree of one user, independent of any widget: the editor mirrors it in a check tree
// and the permission test reads it. Nodes are kept in the order they were placed.
class PermissionTree {
public:
    static constexpr int captionLength = 50;

    // Places the rows in passes: first every top node, then, pass after pass in row order, every
    // node whose parent is already placed. Stops when nothing is left or a pass places nothing.
    // False when rows were left over (their parent is missing, or they form a loop); what could be
    // placed stays in the tree.
    bool build(const std::vector<PermissionRow> &rows);
    void clear();

    const std::vector<PermissionNode> &nodes() const { return m_nodes; }
    const PermissionNode &node(int index) const { return m_nodes[size_t(index)]; }
    int size() const { return int(m_nodes.size()); }
    bool isEmpty() const { return m_nodes.empty(); }
    const std::vector<int> &topLevel() const { return m_top; }
    int unplacedCount() const { return m_unplaced; }

    // Every node, parents before their children, siblings in placement order (the order a tree
    // view lists them when fully expanded).
    std::vector<int> treeOrder() const;

    // Captions from the top down to the node, joined by "\", in Turkish upper case.
    QString path(int index) const;
    // The first node (in tree order) whose path is `path` (compared in Turkish upper case), or -1.
    int find(const QString &path) const;
    // The node's state, or 0 when no node has that path.
    int stateOf(const QString &path) const;

    // A user's tick: the node and all its descendants take `newState`; each ancestor then shows the
    // common state of its children, or "partly granted" when they differ.
    void setChecked(int index, int newState);

private:
    void cascade(int index, int newState);
    void settleAncestors(int index);

    std::vector<PermissionNode> m_nodes;
    std::vector<int> m_top;
    int m_unplaced = 0;
};

} // namespace zelvio::users
