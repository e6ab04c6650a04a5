#pragma once

namespace zelvio::counter {

// Texts the counter shows, exactly as the cashier sees them.
inline constexpr const char16_t *kOutOfStockMessage = u"Stok mevcudu 0 olan ürün satılamaz.";
inline constexpr const char16_t *kNoSalePriceMessage = u"Ürün kartında `Birim Satış Fiyatı` belirlenmemiş.";
inline constexpr const char16_t *kPassiveProductMessage = u"Bu ürün kullanıma kapatılmış.";
inline constexpr const char16_t *kNotFoundLabel = u" ürün kaydı yok !!!";
inline constexpr const char16_t *kNotFoundMessage = u"bu ürünün sistemde kaydı yok!";
inline constexpr const char16_t *kNoScaleWeightMessage =
    u"Teraziden değer alınamıyor veya tarazi üstünde ürün yok.";
inline constexpr const char16_t *kEnableCashierEntryMessage =
    u"Parametreler bölümünden \"miktar/fiyat bilgisini kullanıcı girsin\" özelliğini açmalısınız.";

// Sound names: the built-in one is a resource, the others are files in the program folder.
inline constexpr const char16_t *kAddedSound = u"TADA";
inline constexpr const char16_t *kErrorSoundFile = u"KavrenaHata.Wav";
inline constexpr const char16_t *kNoticeSoundFile = u"HuginHata.Wav";

} // namespace zelvio::counter
