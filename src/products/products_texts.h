/*
 * Collects the captions, list entries and messages of the product card, so that its rules and its
 * window share the same wording. Some of them are also compared or used as query values, so
 * changing their wording can change behaviour.
 */
#pragma once

#include <QString>

namespace zelvio::products {

// What the product card says, exactly as the user reads it.
namespace text {
inline const QString NewCaption = QStringLiteral(u"YENİ ÜRÜN TANIM");
inline const QString EditCaption = QStringLiteral(u"ÜRÜN DÜZELT");
inline const QString BrowseCaption = QStringLiteral(u"ÜRÜN İNCELE");
inline const QString FeaturesPage = QStringLiteral(u"ÖZELLİKLER");
inline const QString PhotoPage = QStringLiteral(u"ÜRÜN FOTOĞRAF");

// The status box is filled with this pair, and a new product is preselected by searching for
// Active's exact text.
inline const QString Active = QStringLiteral(u"Aktif");
inline const QString Passive = QStringLiteral(u"Pasif");
inline const QString Yes = QStringLiteral(u"Evet");
inline const QString No = QStringLiteral(u"Hayır");
// Bound as :DURUM when units and brands are listed, so it must match the status stored in those
// tables.
inline const QString InUse = QStringLiteral(u"Kullanımda");

inline const QString ScaleLengthMessage = QStringLiteral(u"Girilen barkod NonPlu tanımında belirtilen uzunlukta değil.");
inline const QString NoMarginMessage = QStringLiteral(u"Parametrelerden kar marjınızı belirlemelisiniz.");
inline const QString NoPurchasePriceForMargin = QStringLiteral(u"Kdv hariç `Birim Alış Fiyatı` belirlemelisiniz.");
inline const QString MarginHint = QStringLiteral(u"Alış Fiyatı (kdv hariç) * KarMarjı * Kdv");
inline const QString NoPurchasePriceMessage =
    QStringLiteral(u"Birim Alış Fiyatını yazmalısınız.\r\nBirim fiyatı kdv dahil giriliyor ise kdv oranını %0 olarak ayarlayınız");
inline const QString NoNameMessage = QStringLiteral(u"Ürün Adını yazmalısınız.");
// The card compares a refusal with this text to put the focus on the sale price box.
inline const QString NoSalePriceMessage = QStringLiteral(u"Birim Satış Fiyatını yazmalısınız.");
inline const QString NotInThisVersion = QStringLiteral(u"Bu özellik bu sürümde henüz kullanılamıyor.");

inline const QString MatchText =
    QStringLiteral(u"Giriş yapmak istediğiniz ürün bu ise tamam düğmesine basarak aktarabilirsiniz.");
} // namespace text

} // namespace zelvio::products
