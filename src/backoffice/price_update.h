#pragma once

#include "datastore/params.h"
#include "util/fixed_point.h"

#include <QString>
#include <QStringList>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::backoffice {

inline constexpr const char16_t *kPriceBelowZeroMessage =
    u"İndirim sonrası fiyatı sıfırın altına düşen ürünler var. Fiyatlar değiştirilmedi.";
inline constexpr const char16_t *kPriceListChangedMessage =
    u"Listelenen ürünler bu arada başka bir kasada değişti. Fiyatlar değiştirilmedi; liste yenilendi.";
inline constexpr const char16_t *kPricePercentMessage = u"İndirim oranı 0 ile 100 arasında olmalıdır.";
inline constexpr const char16_t *kPriceNegativeInputMessage = u"Oran ve tutar sıfırdan küçük olamaz.";

enum class PriceDirection { Raise, Reduce };

// A raise ("zam") or reduction ("indirim") of the sale price: the percentage applies first, then
// the amount. Both are zero or more; a reduction takes at most 100 %.
struct PriceChange {
    PriceDirection direction = PriceDirection::Raise;
    int percent = 0;
    util::Money amount;
};

// The products the list shows: conditions over `urunler`, joined by AND (none: every product), whose
// values are bound markers in `params`.
struct ProductFilter {
    QStringList where;
    datastore::Params params;
};

// The new price of one product, exactly as the database computes it: price × (100 ± p) / 100 ± amount,
// rounded once to the column's four places. A price of 0 (no sale price) stays 0.
util::Money changedPrice(util::Money price, const PriceChange &change);

// What became of a confirmed change.
struct PriceUpdateResult {
    bool listChanged = false; // the filter now matches another number of products: nothing written
    int written = 0;          // products whose price was set
};

// Sets the sale price of every product the filter matches, all or nothing: one statement over the
// same filter as the list, in one transaction, writing URUN_SATISFIYAT and nothing else (another
// till may be selling these products meanwhile). `listedRows` is the number of products the user
// saw; when the filter matches another number now, nothing is written and listChanged is set.
// A change that would make any price negative is refused with util::UserError (kPriceBelowZeroMessage),
// and so is a percentage or amount out of range. Database errors propagate; nothing is written then.
PriceUpdateResult applyPriceChange(datastore::Connection &c, const ProductFilter &filter, const PriceChange &change,
                                   int listedRows);

} // namespace zelvio::backoffice
