#pragma once

#include "settings/flag_item.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace zelvio::settings {

// Indices of the flag list. Every part of the program addresses a flag by its index, so these never
// move; a new option goes at the end.
namespace flag {
inline constexpr int SalesScreenHeader = 0;
inline constexpr int ConfirmEachSale = 1;
inline constexpr int SaleWithoutDocument = 2;
inline constexpr int CashierEntersWeighedValues = 3;
inline constexpr int RefuseOutOfStock = 4;
inline constexpr int PreviewReceipt = 5;
inline constexpr int HideQuickSaleKeys = 6;
inline constexpr int HideDiscount = 7;
inline constexpr int SkipChangeWindow = 8;
inline constexpr int OnScreenKeyboard = 9;
inline constexpr int NoInStoreBarcodes = 10;
inline constexpr int ShowNumericKeypad = 11;
inline constexpr int StockFieldReadOnly = 12;
inline constexpr int PrintInfoReceipt = 13;
inline constexpr int ShowPurchasePrice = 14;
inline constexpr int ShowProductPicture = 15;
inline constexpr int HideTaskbar = 16;
inline constexpr int OnlineBarcodeLookup = 17;
inline constexpr int Count = 18;
} // namespace flag

// The on/off options of the sales screen (the settings window's check list). Widget-free, so that
// the window, the start-up and the tests share one set of rules.
class FlagList {
public:
    // The built-in list: the eighteen captions, only "Sayısal tuşları göster" and the barcode
    // matching option ticked.
    FlagList();

    static const QStringList &builtInCaptions();

    const QList<FlagItem> &items() const { return m_items; }
    void setItems(QList<FlagItem> items) { m_items = std::move(items); }
    QStringList captions() const;
    qsizetype size() const { return m_items.size(); }

    // Out-of-range indices and group headers read as not ticked: a flag that does not exist is off.
    bool isChecked(int index) const;
    CheckState state(int index) const;
    // Sets a state without the window's side rules (used when loading).
    void setState(int index, CheckState state);

    // The user ticked or unticked an item in the window. Applies the rule that "Belgesiz satış" and
    // "bilgi fişi" exclude each other: toggling either one, either way, unticks the other. Returns
    // every index whose state changed, the toggled one first, so the window can apply each effect.
    QList<int> toggle(int index, CheckState newState);

    bool operator==(const FlagList &) const = default;

private:
    QList<FlagItem> m_items;
};

// The captions' fingerprint stored implicitly with the flag file: the captions joined with CR LF after
// each, summed over their UTF-16 code units as (unit - 65), wrapping as a 32-bit integer.
qint32 captionChecksum(const QStringList &captions);

} // namespace zelvio::settings
