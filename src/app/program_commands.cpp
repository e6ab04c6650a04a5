/*
 * Fills the command registry with the program's toolbar buttons and menu entries. Entries are
 * linked by id: a command names its menu in parent, and the top-level ones leave it empty. Three
 * local helpers build the common kinds, which open a window, hold a submenu or run a callback;
 * commands that need other fields are built by hand. The callbacks from ProgramActions are only
 * stored here, not run. Each menu is added ahead of the entries that name it.
 */
#include "app/program_commands.h"
#include "app/command_registry.h"

namespace zelvio::app {

namespace {

// The report templates behind "RAPORLAR", with their captions; a separator comes before the marked
// ones. The last one is the daily sales export.
struct Report {
    const char *id;
    const char *caption;
    bool separatorBefore;
};

const Report reports[] = {
    {"kvrp00", "Ürün Listesi Raporu", false},
    {"kvrp00a", "Ürün Listesi Raporu (Detaylı)", false},
    {"kvrp15", "Ürün Ekstresi Raporu", true},
    {"kvrp02", "Ürün Değer Raporu", true},
    {"kvrp20", "Ürün Satış Miktarları", true},
    {"kvrp22", "Marka Gruplu Satış Miktarları", false},
    {"kvrp03", "Toplam Alış Miktarları", true},
    {"kvrp04", "Toplam Satış Miktarları", false},
    {"kvrp07", "Toplam Alım Satım Miktarları", false},
    {"kvrp21", "Satılmayan Ürünler Raporu", false},
    {"kvrp06", "Ciro Raporu", true},
    {"kvrp17", "Satış Döküm Raporu", false},
    {"kvrp01", "Min. Stok Listesi Raporu", true},
    {"gunlukSatis", "Günlük Satışları Dışarı Aktar", true},
};

// Captions and permission paths hold Turkish letters, which take two bytes each in UTF-8; reading
// them as Latin-1 would turn "Ü" into two characters.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

void addProgramCommands(CommandRegistry &commands, const ProgramActions &actions)
{
    // Menu items: id, caption, menu, window, permission, separator before.
    const auto item = [&commands](const char *id, const char *caption, const char *parent, const char *window,
                                  const char *permission = "", bool separatorBefore = false) {
        Command c;
        c.id = text(id);
        c.caption = text(caption);
        c.parent = text(parent);
        c.window = text(window);
        c.permission = text(permission);
        c.separatorBefore = separatorBefore;
        commands.add(std::move(c));
    };
    const auto menu = [&commands](const char *id, const char *caption, const char *parent, const char *permission = "",
                                  bool separatorBefore = false) {
        Command c;
        c.id = text(id);
        c.caption = text(caption);
        c.parent = text(parent);
        // A menu gets neither window nor run; isMenu marks it as the holder of the entries whose
        // parent is this id.
        c.isMenu = true;
        c.permission = text(permission);
        c.separatorBefore = separatorBefore;
        commands.add(std::move(c));
    };

    // Menu items that run work of their own: id, caption, menu, what they do, permission, separator before.
    const auto action = [&commands](const char *id, const char *caption, const char *parent, std::function<void()> run,
                                    const char *permission = "", bool separatorBefore = false) {
        Command c;
        c.id = text(id);
        c.caption = text(caption);
        c.parent = text(parent);
        // The lambda takes run by value, so moving it on leaves the caller's function in `actions`
        // intact.
        c.run = std::move(run);
        c.permission = text(permission);
        c.separatorBefore = separatorBefore;
        commands.add(std::move(c));
    };

    // Built by hand because item() has no parameter for the after callback. The braces fill id and
    // then caption by position, so this line depends on the member order of Command.
    Command products{QStringLiteral("btnUrunler"), QStringLiteral("ÜRÜNLER")};
    products.window = QStringLiteral("Turunler_Form");
    products.permission = QStringLiteral("ÜRÜNLER");
    products.after = actions.rebuildQuickSaleKeys;
    commands.add(products);
    item("btnIslemler", "İŞLEMLER", "", "TFis_Form", "İŞLEMLER");

    menu("btnRaporlar", "RAPORLAR", "", "RAPORLAR");
    // The row "kvrp15" gives a command with id "aRapor_kvrp15", data "kvrp15" and a separator
    // before it. These entries set no window, callback or permission of their own: data carries
    // the template id, and the permission path sits on btnRaporlar.
    for (const Report &r : reports) {
        Command c;
        c.id = QStringLiteral("aRapor_") + QString::fromLatin1(r.id);
        c.caption = text(r.caption);
        c.parent = QStringLiteral("btnRaporlar");
        c.separatorBefore = r.separatorBefore;
        c.data = QString::fromLatin1(r.id);
        commands.add(std::move(c));
    }

    menu("btnTanimlar", "TANIMLAR", "", "TANIMLAR");
    // The paths of the entries that permissions.cpp also lists are spelled the same there, so a
    // change to one has to be made in both places. The doubled backslash is a single character in
    // the string.
    item("aSirketBilgileri", "Şirket Bilgileri", "btnTanimlar", "TFirma_Bilgileri", "TANIMLAR\\ŞİRKET BİLGİLERİ");
    item("aDovizKurlari", "Döviz Kurları", "btnTanimlar", "TDoviz_Form", "TANIMLAR\\DÖVİZ KURLARI");
    item("aKdvTanimlari", "Kdv Tanımları", "btnTanimlar", "TKDV_Form", "TANIMLAR\\KDV TANIMLARI", true);
    item("aBirimTanimlari", "Birim Tanımları", "btnTanimlar", "TBirim_Form", "TANIMLAR\\BİRİM TANIMLARI");
    item("aMarkaTanimlari", "Marka Tanımları", "btnTanimlar", "TMarka_Form", "TANIMLAR\\MARKA TANIMLARI");
    item("aPlasiyerTanimlari", "Plasiyer Tanımları", "btnTanimlar", "Tplasiyer_form", "TANIMLAR\\PLASİYER TANIMLARI");
    item("aNPluBarkodTanimlari", "NPlu Barkod Tanımları", "btnTanimlar", "TNonPlu_Form",
         "TANIMLAR\\NPLU BARKOD TANIMLARI");
    menu("mnuTeraziler", "Teraziler", "btnTanimlar", "", true);
    action("aSM300", "SM300 (Digi)", "mnuTeraziler", actions.exportSm300,
           "TANIMLAR\\TERAZİLER\\TERAZİYE GÖNDER (DİGİ SM300)");
    // This entry and the next carry no permission path, and neither does the submenu that holds
    // them.
    action("aLS2", "LS-2 Serisi (Perkon)", "mnuTeraziler", actions.exportLs2);
    action("aCAS", "CAS Terazi", "mnuTeraziler", actions.exportCas);
    menu("mnuBarkodEtiket", "Barkod Etiket", "btnTanimlar");
    item("aEtiketAyari", "Etiket Ayarı", "mnuBarkodEtiket", "TEtiketAyar_Form", "TANIMLAR\\BARKOD ETİKET\\ETİKET AYARI");
    item("aTopluEtiketBaski", "Toplu Etiket Baskı", "mnuBarkodEtiket", "TTopluEtiket_Form",
         "TANIMLAR\\BARKOD ETİKET\\TOPLU ETİKET BASKI");
    menu("mnuDigerIslemler", "Diğer İşlemler", "btnTanimlar");
    item("aFiyatGuncelle", "Ürün Fiyatlarını Güncelle", "mnuDigerIslemler", "TFiyatGuncelle_Form",
         "TANIMLAR\\DİĞER İŞLEMLER\\ÜRÜN FİYATLARINI GÜNCELLE");
    item("aTumIslemleriSil", "Tüm İşlemleri Sil", "mnuDigerIslemler", "TIslemSil_Form",
         "TANIMLAR\\DİĞER İŞLEMLER\\TÜM İŞLEMLERİ SİL");
    item("aExcelStokYukle", "Excel Stok Yükle", "btnTanimlar", "TfXLSStokAL");
    item("aEnvanter", "Envanter", "btnTanimlar", "TPDT_EnvanterForm");

    Command settings{QStringLiteral("aParametreler"), QStringLiteral("Parametreler"), QStringLiteral("btnTanimlar")};
    settings.window = QStringLiteral("TParametreler_Form");
    settings.permission = QStringLiteral("TANIMLAR\\PARAMETRELER");
    // The same callback as for btnUrunler, so a change to it affects both commands.
    settings.after = actions.rebuildQuickSaleKeys;
    settings.separatorBefore = true;
    commands.add(settings);

    Command users{QStringLiteral("aKullaniciTanimlari"), QStringLiteral("Kullanıcı Tanımları"),
                  QStringLiteral("btnTanimlar")};
    users.window = QStringLiteral("TKullanici_Form");
    // The one command that sets this flag; it has no permission path.
    users.administratorOnly = true;
    commands.add(users);
    action("aYedekle", "Yedekle", "btnTanimlar", actions.backup, "TANIMLAR\\YEDEKLE", true);
    action("aYedektenDon", "Yedekten Dön", "btnTanimlar", actions.restore, "TANIMLAR\\YEDEKTEN DÖN");
    // The empty permission has to be written out to reach the separator argument behind it.
    item("aHakkinda", "Zelvio Hakkında", "btnTanimlar", "TAboutForm", "", true);

    Command close{QStringLiteral("btnIsSonu"), QStringLiteral("İŞ SONU")};
    // With no window and no parent, this is a top-level command whose work is the callback alone.
    close.run = actions.closeProgram;
    commands.add(close);
}

} // namespace zelvio::app
