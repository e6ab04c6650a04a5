#pragma once

namespace zelvio::sale {

// Texts stored in islem and compared exactly by the ledger and the reports.
inline constexpr const char16_t *kSaleKind = u"Satış";
inline constexpr const char16_t *kReturnKind = u"Satış İade";
inline constexpr const char16_t *kCashPayment = u"Nakit Ödeme";
inline constexpr const char16_t *kCardPayment = u"Kredi Kartı";

// Questions and messages of the sale's end, exactly as the cashier sees them.
inline constexpr const char16_t *kConfirmRecord = u"Satış kayıt edilecek onaylıyor musunuz?";
inline constexpr const char16_t *kConfirmCancel = u"Satış iptal edilecek onaylıyor musunuz?";
inline constexpr const char16_t *kConfirmEndWithBasket = u"Sepette kaydedilmemiş satış var. Program kapatılsın mı?";
inline constexpr const char16_t *kReceiptNotPrinted = u"Satış kaydedildi, ancak bilgi fişi yazdırılamadı.";

} // namespace zelvio::sale
