#include "ui/keyset_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace zelvio::ui {

KeysetView::KeysetView(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    // Every row is as high as the next: the view never asks a million rows for their height.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &KeysetView::headerClicked);
}

void KeysetView::setKeysetModel(KeysetModel *model)
{
    m_model = model;
    setModel(model);
    showSortIndicator();
}

void KeysetView::showSortIndicator()
{
    if (!m_model || m_model->sort().isEmpty()) {
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    const KeysetModel::SortKey first = m_model->sort().first();
    horizontalHeader()->setSortIndicator(m_model->columnOf(first.field),
                                         first.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void KeysetView::sortBy(const QList<KeysetModel::SortKey> &order)
{
    if (!m_model)
        return;
    const int column = currentIndex().column();
    m_model->setSort(order);
    m_model->reload();
    showSortIndicator();
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, column < 0 ? 0 : column));
    Q_EMIT orderChanged(m_model->orderText());
}

bool KeysetView::guarded(const std::function<void()> &work)
{
    if (m_guard)
        return m_guard(work);
    try {
        work();
        return true;
    } catch (...) {
        return false;
    }
}

void KeysetView::headerClicked(int column)
{
    if (!m_model || column < 0 || column >= m_model->columns().size())
        return;
    const QString field = m_model->columns()[column].field;
    QList<KeysetModel::SortKey> order = m_model->sort();
    qsizetype at = -1;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (order[i].field == field)
            at = i;
    }
    const bool descending = at >= 0 && !order[at].descending;
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) {
        if (at >= 0)
            order[at].descending = descending;
        else
            order.append({field, false});
    } else {
        order = {{field, descending}};
    }
    guarded([&] { sortBy(order); });
}

int KeysetView::searchColumn() const
{
    int column = currentIndex().column();
    for (int visual = 0; column < 0 && visual < horizontalHeader()->count(); ++visual) {
        if (!horizontalHeader()->isSectionHidden(horizontalHeader()->logicalIndex(visual)))
            column = horizontalHeader()->logicalIndex(visual);
    }
    return column;
}

bool KeysetView::searchFor(int column, const QString &text)
{
    if (!m_model || column < 0 || column >= m_model->columns().size() || text.isEmpty())
        return false;
    const QString field = m_model->columns()[column].field;
    // The server finds "the first row starting with" only along an order led by that column.
    if (m_model->sort().isEmpty() || m_model->sort().first().field != field) {
        m_model->setSort({{field, false}});
        m_model->reload();
        showSortIndicator();
        // The cursor stays in the column the user types in, whether or not the text is found.
        if (m_model->rowCount() > 0) {
            m_searching = true;
            setCurrentIndex(m_model->index(0, column));
            m_searching = false;
        }
        Q_EMIT orderChanged(m_model->orderText());
    }
    const int row = m_model->findAtOrAfter(field, text);
    if (row < 0)
        return false;
    m_searching = true;
    const QModelIndex cell = m_model->index(row, column);
    setCurrentIndex(cell);
    scrollTo(cell, PositionAtTop);
    m_searching = false;
    m_search = text;
    return true;
}

void KeysetView::keyboardSearch(const QString &search)
{
    if (search.isEmpty())
        return;
    for (const QChar c : search) {
        if (!c.isPrint())
            return;
    }
    guarded([&] { searchFor(searchColumn(), m_search + search); });
}

void KeysetView::keyPressEvent(QKeyEvent *event)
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
        if (!m_search.isEmpty()) {
            const QString shorter = m_search.left(m_search.size() - 1);
            bool found = false;
            if (!shorter.isEmpty())
                guarded([&] { found = searchFor(searchColumn(), shorter); });
            if (!found)
                m_search = shorter;
            event->accept();
            return;
        }
        break;
    case Qt::Key_Space:
        if (!m_search.isEmpty() && event->modifiers() == Qt::NoModifier) {
            guarded([&] { searchFor(searchColumn(), m_search + QLatin1Char(' ')); });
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

void KeysetView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (!m_searching)
        m_search.clear();
    QTableView::currentChanged(current, previous);
}

} // namespace zelvio::ui
