#pragma once

#include "ui/column_format.h"

#include <QString>
#include <QVector>

namespace zelvio::ui {

// One column of a grid: the field it shows, its Turkish caption and its display format.
struct GridColumn {
    QString field;
    QString caption; // empty: the field name
    ColumnFormat format = ColumnFormat::Auto;
};

using GridColumns = QVector<GridColumn>;

} // namespace zelvio::ui
