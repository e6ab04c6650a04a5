/*
 * Keeps a text per column and paints each in a frame under its column. Setters change the map and
 * ask for a repaint; cell positions are worked out anew at each painting.
 */
#include "ui/footer_row.h"

#include <QPainter>

namespace zelvio::ui {

FooterRow::FooterRow(QTableView *view, QWidget *parent) : HeaderBand(view, parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void FooterRow::setText(int column, const QString &text)
{
    // value() gives an empty string for an unknown column too; without contains(), a first empty
    // text would count as unchanged and get no frame.
    if (m_texts.value(column) == text && m_texts.contains(column))
        return;
    m_texts[column] = text;
    update();
}

void FooterRow::clearTexts()
{
    m_texts.clear();
    update();
}

QSize FooterRow::sizeHint() const { return QSize(100, fontMetrics().height() + 8); }

void FooterRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = viewportArea();
    painter.setClipRect(area);
    painter.setPen(palette().color(QPalette::Mid));
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const QRect cell = cellRect(it.key());
        if (cell.isEmpty())
            continue;
        painter.setPen(palette().color(QPalette::Mid));
        // drawRect paints one pixel beyond the rectangle's width and height, so taking 2 off
        // leaves a one-pixel margin on every side.
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, it.value());
    }
}

} // namespace zelvio::ui
