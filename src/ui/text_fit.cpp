#include "ui/text_fit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>

#include <cmath>

namespace zelvio::ui {

namespace {

bool fits(const QFont &font, const QString &text, int width)
{
    return QFontMetricsF(font).horizontalAdvance(text) <= width;
}

} // namespace

void widenSectionsToCaptions(QHeaderView &header)
{
    header.ensurePolished();
    for (int i = 0; i < header.count(); ++i) {
        const int need = header.sectionSizeHint(i);
        if (!header.isSectionHidden(i) && header.sectionSize(i) < need)
            header.resizeSection(i, need);
    }
}

QFont fontFitting(const QFont &base, const QString &text, int width, qreal minimumPointSize)
{
    if (text.isEmpty() || fits(base, text, width))
        return base;
    QFont font = base;
    const bool byPixels = base.pointSizeF() <= 0; // a font set in pixels has no point size
    const qreal start = byPixels ? base.pixelSize() : base.pointSizeF();
    const qreal minimum = byPixels ? std::max<qreal>(1, minimumPointSize) : minimumPointSize;
    const qreal wide = QFontMetricsF(base).horizontalAdvance(text);
    // Text width grows about in step with the size: start from the proportional guess, then step
    // down in half points (whole pixels) until it fits, since glyph widths do not scale exactly.
    const qreal step = byPixels ? 1.0 : 0.5;
    qreal size = std::max(minimum, std::floor(start * width / wide / step) * step);
    for (;;) {
        if (byPixels)
            font.setPixelSize(int(size));
        else
            font.setPointSizeF(size);
        if (size <= minimum || fits(font, text, width))
            return font;
        size = std::max(minimum, size - step);
    }
}

LabelTextFitter::LabelTextFitter(QLabel *label) : QObject(label), m_label(label), m_base(label->font())
{
    label->installEventFilter(this);
}

void LabelTextFitter::refit()
{
    const QFont font = fontFitting(m_base, m_label->text(), m_label->contentsRect().width());
    if (font != m_label->font())
        m_label->setFont(font);
}

bool LabelTextFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::Resize)
        refit();
    return QObject::eventFilter(watched, event);
}

int FittingTextDelegate::textWidth(const QStyleOptionViewItem &option)
{
    // The margin the item view style keeps on either side of a cell's text.
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    return option.rect.width() - 2 * margin;
}

QFont FittingTextDelegate::fittedFont(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    QStyledItemDelegate::initStyleOption(&opt, index);
    return fontFitting(opt.font, opt.text, textWidth(opt));
}

void FittingTextDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->font = fontFitting(option->font, option->text, textWidth(*option));
    option->fontMetrics = QFontMetrics(option->font);
}

} // namespace zelvio::ui
