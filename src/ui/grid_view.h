#pragma once

#include <QTableView>

namespace zelvio::ui {

// The table inside DataGrid. Typing searches incrementally in the focused column: the typed letters
// gather into a search text and the first row (in the order shown) whose cell starts with it becomes
// current. Letters are compared in Turkish upper case, so "i" finds "İNCİR" and never "ISPANAK".
// A letter that would match no row is refused, the search text stays as it was. Moving to another
// row or column by keyboard or mouse starts a new search; Backspace takes back one letter.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    void setIncrementalSearch(bool on) { m_searchEnabled = on; }
    bool incrementalSearch() const { return m_searchEnabled; }
    QString searchText() const { return m_search; }
    void clearSearch() { m_search.clear(); }

    // Drawn in the middle of an empty grid, for example "<Kayıt yok !>".
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }

    void keyboardSearch(const QString &search) override;

Q_SIGNALS:
    // Enter on the current row.
    void enterPressed(const QModelIndex &current);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

    // Makes the first row whose cell in the search column starts with `text` current and keeps
    // `text` as the search; false (search text unchanged) when no row does. The grid scans the rows
    // it holds; a view over rows it does not hold asks the source instead.
    virtual bool searchFor(const QString &text);
    // The focused cell's column, or the first visible one when no cell is focused; -1 when none.
    int searchColumn() const;
    // Moves to `cell` as the search's own move (the search goes on); with `found` the cell holds
    // `found` and that becomes the search text.
    void moveDuringSearch(const QModelIndex &cell, const QString &found = {},
                          ScrollHint hint = EnsureVisible);

private:
    bool m_searchEnabled = true;
    bool m_searching = false;
    QString m_search;
    QString m_emptyText;
};

} // namespace zelvio::ui
