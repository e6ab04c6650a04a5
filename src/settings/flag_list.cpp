/*
 * Keeps the sales screen's options as one list addressed by index. The constructor fills m_items
 * from the built-in captions, setItems may later replace the whole list with a loaded one, and
 * toggle adds the window's exclusion rule that setState leaves out. The index accessors check
 * their range against the list as it currently is, so an unknown index reads as off and changes
 * nothing.
 */
#include "settings/flag_list.h"
#include "util/digit_filters.h"

namespace zelvio::settings {

const QStringList &FlagList::builtInCaptions()
{
    // The entry at position n belongs to the flag constant with value n. loadFlagFile compares
    // these texts with those in the file, so rewording a single caption makes it discard a saved
    // file with all its ticks.
    static const QStringList captions = {
        QStringLiteral("//Satış Ekranı"),
        QStringLiteral("Her satış sonlandırıldığında kullanıcı onayı istensin"),
        QStringLiteral("Belgesiz satış özelliği aktif olsun"),
        QStringLiteral("Satışda ağırlık ölçülü artikelde miktar/fiyat bilgisini kullanıcı girsin"),
        QStringLiteral("Stokda olmayan ürünlerin satışına izin verme"),
        QStringLiteral("Fiş basımı öncesinde önizleme yapılsın"),
        QStringLiteral("Hızlı satış tuşlarını gizle"),
        QStringLiteral("Satış ekranı iskonto özelliğini gizle"),
        QStringLiteral("Satış ekranı para iade özelliğini gizle"),
        QStringLiteral("Sanal Klavye Kullan"),
        QStringLiteral("Özel barkod oluşturma özelliğini kapat"),
        QStringLiteral("Sayısal tuşları göster"),
        QStringLiteral("Stok kartı Mevcut Stok alanı değiştirilemesin"),
        QStringLiteral("Her satış sonunda bilgi fişi yazdırılsın"),
        QStringLiteral("Satış ekranında Alış Fiyatını göster"),
        QStringLiteral("Satış ekranında ürün resmini göster"),
        QStringLiteral("Windows görev çubuğunu gizle"),
        QStringLiteral("Barkod Eşleştirme Özelliği Açık (Barkod okut ürün adı dönsün)"),
    };
    return captions;
}

FlagList::FlagList()
{
    for (const QString &caption : builtInCaptions())
        m_items.append(FlagItem{caption});
    // These two lines need the loop above to have run: they index into the list, and 17 is its
    // last position.
    m_items[flag::ShowNumericKeypad].state = CheckState::Checked;
    m_items[flag::OnlineBarcodeLookup].state = CheckState::Checked;
}

QStringList FlagList::captions() const
{
    QStringList result;
    result.reserve(m_items.size());
    for (const FlagItem &item : m_items)
        result.append(item.caption);
    return result;
}

bool FlagList::isChecked(int index) const
{
    if (index < 0 || index >= m_items.size() || m_items[index].isHeader())
        return false;
    // Only a full tick counts: a grayed item reads as off here, although state() still returns
    // Grayed for it.
    return m_items[index].state == CheckState::Checked;
}

CheckState FlagList::state(int index) const
{
    if (index < 0 || index >= m_items.size())
        return CheckState::Unchecked;
    return m_items[index].state;
}

void FlagList::setState(int index, CheckState state)
{
    if (index >= 0 && index < m_items.size())
        m_items[index].state = state;
}

QList<int> FlagList::toggle(int index, CheckState newState)
{
    QList<int> changed;
    if (index < 0 || index >= m_items.size())
        return changed;
    if (m_items[index].state != newState) {
        m_items[index].state = newState;
        changed.append(index);
    }

    // Both options finish a cash or card payment at once, one without a document and one with an
    // information receipt; only one of them can decide what happens.
    int excluded = -1;
    if (index == flag::SaleWithoutDocument)
        excluded = flag::PrintInfoReceipt;
    else if (index == flag::PrintInfoReceipt)
        excluded = flag::SaleWithoutDocument;
    // Toggling 2 while 13 is ticked clears 13 and returns {2, 13}, even when 2 is being unticked.
    // If 2 already had the new state, the result is {13} alone.
    if (excluded >= 0 && excluded < m_items.size() && m_items[excluded].state != CheckState::Unchecked) {
        m_items[excluded].state = CheckState::Unchecked;
        changed.append(excluded);
    }
    return changed;
}

qint32 captionChecksum(const QStringList &captions)
{
    // Each caption followed by CR LF, summed the zero-based way; CalcStrChecksum wraps like the
    // 32-bit sum the file check was defined with.
    QString joined;
    for (const QString &caption : captions)
        joined += caption + QStringLiteral("\r\n");
    // A plain sum does not depend on order, so swapped captions give the same value; sameCaptions
    // therefore compares the lists themselves as well.
    return util::CalcStrChecksum(joined, true);
}

} // namespace zelvio::settings
