/*
 * A table view that gathers typed characters into a search text and moves the current cell to the
 * first match. Keys that keyPressEvent does not consume go to QTableView, which passes printable
 * ones to keyboardSearch; from there searchFor scans the rows and moveDuringSearch moves the
 * cursor. The search text lives until currentChanged reports a move made while m_searching is off,
 * or until it is cleared.
 */
#include "ui/grid_view.h"

#include "util/turkish_text.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace zelvio::ui {

GridView::GridView(QWidget *parent) : QTableView(parent) {}

void GridView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    viewport()->update();
}

void GridView::keyboardSearch(const QString &search)
{
    if (!m_searchEnabled || search.isEmpty())
        return;
    // Control characters (Tab, Escape …) reach here as text too; they are no part of a search.
    for (const QChar c : search) {
        if (!c.isPrint())
            return;
    }
    searchFor(m_search + search);
}

int GridView::searchColumn() const
{
    int column = currentIndex().column();
    // Without a current cell column() is -1 and the loop runs. It walks visual positions, so moved
    // columns count as shown: if position 0 is hidden and position 1 holds logical column 2, the
    // result is 2.
    for (int visual = 0; column < 0 && visual < horizontalHeader()->count(); ++visual) {
        if (!horizontalHeader()->isSectionHidden(horizontalHeader()->logicalIndex(visual)))
            column = horizontalHeader()->logicalIndex(visual);
    }
    return column;
}

void GridView::moveDuringSearch(const QModelIndex &cell, const QString &found, ScrollHint hint)
{
    // setCurrentIndex calls currentChanged before it returns, and that would clear m_search
    // without this flag. With an empty `found` the existing search text therefore survives the
    // move.
    m_searching = true;
    setCurrentIndex(cell);
    if (!found.isEmpty())
        scrollTo(cell, hint);
    m_searching = false;
    if (!found.isEmpty())
        m_search = found;
}

bool GridView::searchFor(const QString &text)
{
    QAbstractItemModel *m = model();
    if (!m || text.isEmpty())
        return false;
    const int column = searchColumn();
    if (column < 0)
        return false;
    const QString wanted = util::UpperCaseEx(text);
    // The scan starts at the top, not at the current row, so a longer text can also move the
    // cursor upwards.
    for (int row = 0; row < m->rowCount(rootIndex()); ++row) {
        const QModelIndex cell = m->index(row, column, rootIndex());
        if (util::UpperCaseEx(cell.data(Qt::DisplayRole).toString()).startsWith(wanted)) {
            moveDuringSearch(cell, text);
            return true;
        }
    }
    return false;
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            Q_EMIT enterPressed(currentIndex());
            event->accept();
            return;
        }
        break;
    case Qt::Key_Backspace:
        if (m_searchEnabled && !m_search.isEmpty()) {
            const QString shorter = m_search.left(m_search.size() - 1);
            // searchFor refuses an empty text and may find no match if the rows have changed; the
            // letter is dropped even then. "AB" becomes "A" either way, and the cursor moves only
            // on a match.
            if (shorter.isEmpty() || !searchFor(shorter))
                m_search = shorter;
            event->accept();
            return;
        }
        break;
    case Qt::Key_Space:
        // Names have spaces in them; a leading space is still the view's own selection key.
        if (m_searchEnabled && !m_search.isEmpty() && event->modifiers() == Qt::NoModifier) {
            // The key is consumed even when no row matches, so a refused space cannot change the
            // selection in the middle of a search.
            searchFor(m_search + QLatin1Char(' '));
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (!m_search.isEmpty()) {
            m_search.clear();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A search only goes on while the search itself moves the cursor.
    if (!m_searching)
        m_search.clear();
    QTableView::currentChanged(current, previous);
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // A missing model counts as empty too. The text goes over the finished table painting, and
    // rows below a non-default root index are the ones counted.
    if (m_emptyText.isEmpty() || (model() && model()->rowCount(rootIndex()) > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop, m_emptyText);
}

} // namespace zelvio::ui
