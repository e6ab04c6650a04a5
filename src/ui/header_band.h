#pragma once

#include <QPointer>
#include <QTableView>
#include <QWidget>

class QHeaderView;

namespace zelvio::ui {

// A strip above or below a table whose cells line up with the table's columns, following resizing,
// moving, hiding and horizontal scrolling. The filter row and the footer are built on it.
class HeaderBand : public QWidget {
    Q_OBJECT
public:
    explicit HeaderBand(QTableView *view, QWidget *parent = nullptr);

    // Where the cell of `logicalColumn` lies in this widget's coordinates (empty when hidden).
    QRect cellRect(int logicalColumn) const;
    // The part of this widget that lies under the view's scrolling area; cells are clipped to it.
    QRect viewportArea() const;

protected:
    QTableView *view() const { return m_view; }
    QHeaderView *header() const;
    // Called whenever the columns moved; the default repaints.
    virtual void relayout();

private:
    QPointer<QTableView> m_view;
};

} // namespace zelvio::ui
