/*
 * Keeps the fixed Turkish wording of the product list and its side windows in one place, apart
 * from the code that shows it. The captions and messages sit in one namespace and the permission
 * paths in another, because both use names such as New, Edit and Delete. Being inline, each
 * constant is one object shared by all sources that include the header.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace zelvio::products {

// What the product list, the movements window and the record information say, exactly as the user
// reads them.
namespace catalogue_text {
inline const QString ListTitle = QStringLiteral(u"ÜRÜNLER");
inline const QString DeleteQuestion = QStringLiteral(u"Seçilen ürün kartı ve ürüne bağlı tüm işlemleri silinecek ?");
// Ends in a blank, so a number can be put straight after it.
inline const QString RecordCount = QStringLiteral(u"Toplam Kayıt Sayısı: ");
inline const QString MovementsTitle = QStringLiteral(u"ÜRÜN HAREKETLERİ");
inline const QString NothingFound = QStringLiteral(u"Aranılan bilgiye ait kayıt bulunamadı.");
inline const QString RecordInfoTitle = QStringLiteral(u"KAYIT BİLGİSİ");
inline const QString ProductGone = QStringLiteral(u"Seçilen ürün başka bir kasada silinmiş.");

inline const QString New = QStringLiteral(u"Yeni Ürün");
inline const QString Edit = QStringLiteral(u"Ürün Düzelt");
inline const QString View = QStringLiteral(u"Ürün İncele");
inline const QString Delete = QStringLiteral(u"Ürün Sil");
inline const QString Find = QStringLiteral(u"Ürün Bul");
inline const QString Movements = QStringLiteral(u"Hareketler");
inline const QString RecordInfo = QStringLiteral(u"Kayıt Bilgisi");
inline const QString Label = QStringLiteral(u"Etiket");
// Used by the record information window for its one button, which rejects the dialog.
inline const QString Close = QStringLiteral(u"Kapat");
inline const QString Count = QStringLiteral(u"Kayıt Sayısı");
inline const QString FindMovement = QStringLiteral(u"İşlem Bul");

// Sunday first, as QDate::dayOfWeek() % 7 counts.
inline const QStringList WeekDays = {QStringLiteral(u"Pazar"),    QStringLiteral(u"Pazartesi"), QStringLiteral(u"Salı"),
                                     QStringLiteral(u"Çarşamba"), QStringLiteral(u"Perşembe"),  QStringLiteral(u"Cuma"),
                                     QStringLiteral(u"Cumartesi")};
} // namespace catalogue_text

// Permission paths of the product list.
namespace catalogue_permission {
// The doubled backslash is one character in the string: the path reads ÜRÜNLER\YENİ ÜRÜN. These
// are keys rather than captions, so rewording one changes which permission is meant.
inline const QString New = QStringLiteral(u"ÜRÜNLER\\YENİ ÜRÜN");
inline const QString Edit = QStringLiteral(u"ÜRÜNLER\\ÜRÜN DÜZELT");
inline const QString Delete = QStringLiteral(u"ÜRÜNLER\\ÜRÜN SİL");
inline const QString Movements = QStringLiteral(u"ÜRÜNLER\\ÜRÜN HAREKETLER");
inline const QString RecordInfo = QStringLiteral(u"ÜRÜNLER\\KAYIT BİLGİSİ");
} // namespace catalogue_permission

} // namespace zelvio::products
