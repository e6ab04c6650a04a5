/*
 * Disables the counter window's controls that the user is denied. A fixed table pairs each
 * permission path with one toolbar button or one menu action, and a single pass puts each path to
 * the test. The controls must already exist by then, since the table copies their pointers.
 */
#include "app/permissions.h"
#include "app/kavrena_form.h"

#include <QAction>
#include <QToolButton>

namespace zelvio::app {

void applyMainWindowPermissions(TKavrena_Form &f, const PermissionTest &test)
{
    // Each row fills one of the two pointers and leaves the other null, so the null checks below
    // pick the kind of control.
    const struct {
        const char *path;
        QToolButton *button;
        QAction *action;
    } table[] = {
        {"ÜRÜNLER", f.btnUrunler, nullptr},
        {"İŞLEMLER", f.btnIslemler, nullptr},
        {"RAPORLAR", f.btnRaporlar, nullptr},
        {"TANIMLAR", f.btnTanimlar, nullptr},
        {"TANIMLAR\\ŞİRKET BİLGİLERİ", nullptr, f.aSirketBilgileri},
        {"TANIMLAR\\DÖVİZ KURLARI", nullptr, f.aDovizKurlari},
        {"TANIMLAR\\KDV TANIMLARI", nullptr, f.aKdvTanimlari},
        {"TANIMLAR\\BİRİM TANIMLARI", nullptr, f.aBirimTanimlari},
        {"TANIMLAR\\MARKA TANIMLARI", nullptr, f.aMarkaTanimlari},
        {"TANIMLAR\\PLASİYER TANIMLARI", nullptr, f.aPlasiyerTanimlari},
        {"TANIMLAR\\NPLU BARKOD TANIMLARI", nullptr, f.aNPluBarkodTanimlari},
        {"TANIMLAR\\PARAMETRELER", nullptr, f.aParametreler},
        {"TANIMLAR\\DİĞER İŞLEMLER\\TÜM İŞLEMLERİ SİL", nullptr, f.aTumIslemleriSil},
        {"TANIMLAR\\DİĞER İŞLEMLER\\ÜRÜN FİYATLARINI GÜNCELLE", nullptr, f.aFiyatGuncelle},
        {"TANIMLAR\\BARKOD ETİKET\\ETİKET AYARI", nullptr, f.aEtiketAyari},
        {"TANIMLAR\\BARKOD ETİKET\\TOPLU ETİKET BASKI", nullptr, f.aTopluEtiketBaski},
        {"TANIMLAR\\TERAZİLER\\TERAZİYE GÖNDER (DİGİ SM300)", nullptr, f.aSM300},
    };
    for (const auto &row : table) {
        // The paths hold Turkish letters, so they are decoded as UTF-8. A state such as 0 or 2
        // leaves the control untouched.
        if (test(QString::fromUtf8(row.path)) != 1)
            continue;
        if (row.button)
            row.button->setEnabled(false);
        if (row.action)
            row.action->setEnabled(false);
    }
}

} // namespace zelvio::app
