/*
 * Keeps a line edit over each header section of a table and reports typing with the column number.
 * relayout makes, drops and places the boxes to match the header, on construction and again on
 * each resize.
 */
#include "ui/filter_row.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace zelvio::ui {

FilterRow::FilterRow(QTableView *view, QWidget *parent) : HeaderBand(view, parent) { relayout(); }

QLineEdit *FilterRow::editor(int column) const
{
    return column >= 0 && column < m_editors.size() ? m_editors[column] : nullptr;
}

void FilterRow::clear()
{
    for (QLineEdit *e : m_editors)
        e->clear();
}

QSize FilterRow::sizeHint() const
{
    QLineEdit probe;
    return QSize(100, probe.sizeHint().height());
}

void FilterRow::resizeEvent(QResizeEvent *event)
{
    HeaderBand::resizeEvent(event);
    relayout();
}

void FilterRow::relayout()
{
    QHeaderView *h = header();
    const int count = h ? h->count() : 0;
    // Boxes go from the end, so the column number captured by each remaining box still equals its
    // place in the list.
    while (m_editors.size() > count)
        delete m_editors.takeLast();
    while (m_editors.size() < count) {
        auto *e = new QLineEdit(this);
        const int column = int(m_editors.size());
        e->setClearButtonEnabled(true);
        connect(e, &QLineEdit::textChanged, this, [this, column](const QString &text) { Q_EMIT filterChanged(column, text); });
        m_editors.push_back(e);
    }
    const QRect area = viewportArea();
    for (int column = 0; column < count; ++column) {
        const QRect cell = cellRect(column).intersected(area);
        QLineEdit *e = m_editors[column];
        // A column scrolled out of the viewport has an empty cell here. Its box is only hidden, so
        // the filter text in it stays.
        e->setVisible(cell.width() > 4);
        e->setGeometry(cell);
    }
}

} // namespace zelvio::ui
