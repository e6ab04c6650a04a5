#pragma once

#include "util/fixed_point.h"

namespace zelvio::counter {

// The change to give back: what was received less the grand total, when something was received and
// it covers the total; otherwise 0 (the cashier is still counting the money).
inline util::Money ParaUstuHesapla(util::Money received, util::Money grandTotal)
{
    if (received > util::Money() && received >= grandTotal)
        return received - grandTotal;
    return {};
}

} // namespace zelvio::counter
