#pragma once

#include <QFont>
#include <QObject>
#include <QStyledItemDelegate>

class QHeaderView;
class QLabel;

namespace zelvio::ui {

// `base`, or the same font made smaller (down to `minimumPointSize`) until `text` is at most `width`
// pixels wide. A font is never made larger than `base`.
QFont fontFitting(const QFont &base, const QString &text, int width, qreal minimumPointSize = 6);

// Keeps a label's text inside its contents rectangle: when the text is too wide for the font the
// label was given, the font shrinks instead of the text losing digits at the edge. The label's font
// at construction is the largest it ever gets. Refits on every resize; after setText() call refit().
class LabelTextFitter : public QObject {
public:
    explicit LabelTextFitter(QLabel *label);

    void refit();
    const QFont &baseFont() const { return m_base; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_label;
    QFont m_base;
};

// Widens every section of `header` that is narrower than its caption needs (in the header's own font),
// so no caption is cut at the default width. Wider sections stay as they are.
void widenSectionsToCaptions(QHeaderView &header);

// Item delegate for number columns: a text wider than its cell is drawn in a smaller font rather
// than cut short, so a narrow amount column still shows every digit.
class FittingTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The font and the width the text of `index` gets in a cell laid out by `option`.
    QFont fittedFont(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    static int textWidth(const QStyleOptionViewItem &option);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace zelvio::ui
