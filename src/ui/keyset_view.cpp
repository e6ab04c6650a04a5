/*
 * Turns header clicks and typed searches into order changes and lookups on a KeysetModel, and
 * keeps the header arrow in step. A click works out the new key list and hands it to sortBy
 * through the guard; typed text goes through the guard to the column search, which may first
 * reorder the list. A new order is set on the model before the reload, and orderChanged comes
 * after both. sortBy and the column search do not use the guard themselves, so their errors reach
 * the caller.
 */
#include "ui/keyset_view.h"

#include <QApplication>
#include <QHeaderView>

#include <stdexcept>

namespace zelvio::ui {

KeysetView::KeysetView(Guard guard, QWidget *parent) : GridView(parent), m_guard(std::move(guard))
{
    // The member is tested because the parameter has just been moved from.
    if (!m_guard)
        throw std::invalid_argument("KeysetView needs a command boundary");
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
    // Without this, a replaced model that lives on would still report its read failures here.
    if (m_readFailed)
        disconnect(m_readFailed);
    m_model = model;
    setModel(model);
    // A read that failed while the list painted reaches the boundary once painting is over.
    if (model) {
        m_readFailed = connect(model, &KeysetModel::readFailed, this,
                               [this](const std::exception_ptr &e) { guarded([e] { std::rethrow_exception(e); }); },
                               Qt::QueuedConnection);
    }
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
    // Taken before the reload, which may leave no current cell; an invalid index has column -1,
    // and the cursor then goes to column 0.
    const int column = currentIndex().column();
    m_model->setSort(order);
    m_model->reload();
    showSortIndicator();
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, column < 0 ? 0 : column));
    Q_EMIT orderChanged(m_model->orderText());
}

bool KeysetView::guarded(const std::function<void()> &work) { return m_guard(work); }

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
    // A first click gives ascending, the next one descending. From the order name, city (both
    // ascending) a plain click on city leaves city descending alone, while Shift+click keeps name
    // first and turns city descending behind it.
    const bool descending = at >= 0 && !order[at].descending;
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) {
        if (at >= 0)
            order[at].descending = descending;
        else
            order.append({field, false});
    } else {
        order = {{field, descending}};
    }
    // `order` is captured by reference, so the guard has to run the work before it returns.
    guarded([&] { sortBy(order); });
}

bool KeysetView::searchFor(const QString &text)
{
    bool found = false;
    // `found` stays false when the search throws, so a failed read counts as no match.
    guarded([&] { found = searchFor(searchColumn(), text); });
    return found;
}

bool KeysetView::searchFor(int column, const QString &text)
{
    if (!m_model || column < 0 || column >= m_model->columns().size() || text.isEmpty())
        return false;
    const QString field = m_model->columns()[column].field;
    // The server finds "the first row starting with" only along an order led by that column.
    if (m_model->sort().isEmpty() || m_model->sort().first().field != field) {
        // All earlier keys are dropped here; a descending order already led by this column is left
        // as it is.
        m_model->setSort({{field, false}});
        m_model->reload();
        showSortIndicator();
        // The cursor stays in the column the user types in, whether or not the text is found.
        if (m_model->rowCount() > 0)
            moveDuringSearch(m_model->index(0, column));
        Q_EMIT orderChanged(m_model->orderText());
    }
    const int row = m_model->findAtOrAfter(field, text);
    if (row < 0)
        return false;
    moveDuringSearch(m_model->index(row, column), text, PositionAtTop);
    return true;
}

} // namespace zelvio::ui
