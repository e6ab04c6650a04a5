#pragma once

#include "ui/header_band.h"

#include <QVector>

class QLineEdit;

namespace zelvio::ui {

// One text box above each column of a grid; typing in a box filters the grid on that column.
class FilterRow : public HeaderBand {
    Q_OBJECT
public:
    explicit FilterRow(QTableView *view, QWidget *parent = nullptr);

    // The box above model column `column` (nullptr when there is none).
    QLineEdit *editor(int column) const;
    void clear();

    QSize sizeHint() const override;

Q_SIGNALS:
    void filterChanged(int column, const QString &text);

protected:
    void relayout() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVector<QLineEdit *> m_editors;
};

} // namespace zelvio::ui
