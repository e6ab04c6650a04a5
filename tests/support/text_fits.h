#pragma once

#include <QTableView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QSize>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zelvio::test {

// Whether a text is shown whole: measured with the widget's own font metrics against the box the
// widget lays the text out in, never against a pixel snapshot, so a style or font change still gives
// the right answer.

// The screen sizes a shop's till has: the common laptop and the old 4:3 monitor.
inline const std::vector<QSize> &tillScreens()
{
    static const std::vector<QSize> sizes{{1366, 768}, {1024, 768}};
    return sizes;
}

inline ::testing::AssertionResult labelShowsAll(const QLabel *label)
{
    const QString text = label->text();
    const int need = QFontMetrics(label->font()).horizontalAdvance(text);
    const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    if (need <= room)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << label->objectName().toStdString() << " \"" << text.toStdString() << "\" needs "
                                         << need << " px, its box has " << room;
}

// The whole text of a line edit is in view (the box does not scroll it).
inline ::testing::AssertionResult lineEditShowsAll(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box) - box->textMargins();
    const int lineEditMargin = 2; // QLineEdit's own space either side of the text
    const int room = contents.width() - 2 * lineEditMargin;
    const int need = QFontMetrics(box->font()).horizontalAdvance(box->text()) + 1; // the cursor after the last letter
    if (need <= room)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << box->objectName().toStdString() << " \"" << box->text().toStdString()
                                         << "\" needs " << need << " px, its box has " << room;
}

// Every visible section of `header` is at least as wide (tall) as its caption needs.
inline ::testing::AssertionResult headerShowsAll(const QHeaderView *header)
{
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool failed = false;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const int need = header->sectionSizeHint(i);
        if (header->sectionSize(i) < need) {
            if (!failed)
                result = ::testing::AssertionFailure();
            failed = true;
            result << "\"" << header->model()->headerData(i, header->orientation()).toString().toStdString()
                   << "\" needs " << need << " px, has " << header->sectionSize(i) << "; ";
        }
    }
    return result;
}

// Every visible column of `view` is as wide as its widest shown cell needs.
inline ::testing::AssertionResult cellsShowAll(const QTableView *view, const std::vector<int> &columns)
{
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool failed = false;
    for (const int c : columns) {
        // Both with the grid line the table draws beside each column.
        const int need = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(c);
        const int has = view->columnWidth(c);
        if (has < need) {
            if (!failed)
                result = ::testing::AssertionFailure();
            failed = true;
            result << "column " << c << " needs " << need << " px, has " << has << "; ";
        }
    }
    return result;
}

} // namespace zelvio::test
