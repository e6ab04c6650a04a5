#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace zelvio::ui {

// How a grid column shows its values. Auto follows the field's type; money and quantities must be
// asked for, because the database types alone do not tell a price from a stock figure.
enum class ColumnFormat {
    Auto,
    Text,
    Integer,  // whole numbers as stored: codes and rates are never grouped
    Money,    // two decimals, grouped: "1.234,50"
    Quantity, // up to three decimals, grouped, trailing zeros dropped: "1.234,5"
    Date,     // "dd.MM.yyyy"
    DateTime, // "dd.MM.yyyy hh:mm:ss"
    Time,     // "hh:mm:ss"
};

// The format Auto stands for with a field of `type`.
ColumnFormat resolveFormat(ColumnFormat format, QMetaType::Type type);

// `value` as the grid shows it; a null value is an empty cell.
QString formatCell(const QVariant &value, ColumnFormat format);

bool isNumericFormat(ColumnFormat format);

} // namespace zelvio::ui
