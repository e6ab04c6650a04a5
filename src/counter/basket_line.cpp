/*
 * Reads a cell as a double; a text that is empty or only spaces counts as 0.
 */
#include "counter/basket_line.h"

#include "util/variant_numbers.h"

namespace zelvio::counter {

double BasketLine::number(BasketColumn c) const
{
    const QVariant &v = cell(c);
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return 0.0;
    return util::VarToDouble(v);
}

} // namespace zelvio::counter
