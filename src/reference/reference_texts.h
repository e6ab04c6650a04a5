/*
 * Holds the Turkish wording for brands, units, salespersons, VAT rates and currency rates, each
 * string built by an inline function. The two status words are data as well as captions:
 * NamedListWindow offers them in its status box and writes inUse() into a new row that has no
 * status, so rewording them here does not change rows already stored.
 */
#pragma once

#include <QString>

namespace zelvio::reference::text {

// Status of a brand, unit or salesperson row; other windows offer only rows "in use".
inline QString inUse() { return QStringLiteral("Kullanımda"); }
// Second choice of the status box; inUse() comes first there.
inline QString outOfUse() { return QStringLiteral("Kullanım Dışı"); }

inline QString brandDeleteQuestion() { return QStringLiteral("Seçilen marka adı silinecek onaylıyor musunuz?"); }
inline QString brandInUse() { return QStringLiteral("İşlem gören marka adı silinemez."); }
inline QString brandNameEmpty() { return QStringLiteral("Marka adı boş bırakılamaz."); }

inline QString unitDeleteQuestion() { return QStringLiteral("Seçilen ölçü birimi silinecek onaylıyor musunuz?"); }
inline QString unitInUse() { return QStringLiteral("İşlem gören ölçü birimi silinemez."); }
inline QString unitNameEmpty() { return QStringLiteral("Ölçü birim adı boş bırakılamaz."); }

inline QString salespersonDeleteQuestion() { return QStringLiteral("Seçilen plasiyer silinecek onaylıyor musunuz?"); }
inline QString salespersonNameEmpty() { return QStringLiteral("Plasiyer adı boş bırakılamaz."); }

inline QString vatNotDeletable() { return QStringLiteral("KDV oranları silinemez."); }

// For an empty reply; unlike ratesUnreadable(), it is shown even in a quiet fetch.
inline QString ratesNotReceived()
{
    return QStringLiteral("Döviz bilgileri alınamadı, lütfen daha sonra tekrar deneyiniz.");
}
inline QString ratesUnreadable()
{
    return QStringLiteral("Döviz bilgileri okunamadı, lütfen daha sonra tekrar deneyiniz.");
}
inline QString rateNotPositive() { return QStringLiteral("Döviz kuru sıfırdan büyük olmalıdır."); }

} // namespace zelvio::reference::text
