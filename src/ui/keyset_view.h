#pragma once

#include "ui/grid_view.h"
#include "ui/keyset_model.h"

#include <functional>

namespace zelvio::ui {

// The table of a KeysetModel. Header clicks sort on the server (again: the other way round;
// Shift+click adds the column to the order), and typed letters search on the server in the focused
// column: the list is put in that column's ascending order when it is not already led by it, and
// the first row starting with the typed text (Turkish letter rules of the column's collation)
// becomes current. A letter that would match no row is refused; Backspace takes one back, moving
// to another cell starts a new search (the typing itself is the grid's).
class KeysetView : public GridView {
    Q_OBJECT
public:
    // Header clicks, typed searches and the model's reads while painting ask the server; `guard`
    // runs them (the window's command boundary, which shows what went wrong and returns false). A
    // view without one would have to swallow its errors, so it is required.
    using Guard = std::function<bool(const std::function<void()> &work)>;
    explicit KeysetView(Guard guard, QWidget *parent = nullptr);

    void setKeysetModel(KeysetModel *model);
    KeysetModel *keysetModel() const { return m_model; }

    // Searches `text` in `column` as typing would; false when no row starts with it.
    bool searchFor(int column, const QString &text);
    // Reopens the list in this order and shows it on the header.
    void sortBy(const QList<KeysetModel::SortKey> &order);

Q_SIGNALS:
    // The order changed by a header click or a search (the list has been read again).
    void orderChanged(const QString &orderBy);

protected:
    // Typed text is searched on the server, through the guard.
    bool searchFor(const QString &text) override;

private:
    void headerClicked(int column);
    void showSortIndicator();

    bool guarded(const std::function<void()> &work);

    KeysetModel *m_model = nullptr;
    QMetaObject::Connection m_readFailed;
    Guard m_guard;
};

} // namespace zelvio::ui
