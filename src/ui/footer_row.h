#pragma once

#include "ui/header_band.h"

#include <QMap>

namespace zelvio::ui {

// The sums line under a grid: a text under each column that has one, right-aligned like numbers.
class FooterRow : public HeaderBand {
    Q_OBJECT
public:
    explicit FooterRow(QTableView *view, QWidget *parent = nullptr);

    void setText(int column, const QString &text);
    QString text(int column) const { return m_texts.value(column); }
    void clearTexts();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMap<int, QString> m_texts; // by model column
};

} // namespace zelvio::ui
