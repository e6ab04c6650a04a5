#include "app/program_windows.h"
#include "app/about_form.h"
#include "app/kavrena_form.h"
#include "app/parametreler_form.h"
#include "app/window_registry.h"

#include "counter/ui/form119.h"
#include "counter/ui/ozelean_giris.h"
#include "counter/ui/paraustu_form.h"
#include "datastore/dm.h"
#include "session/app_context.h"
#include "devices/nonplu_form.h"
#include "users/kullanici_form.h"
#include "users/kullanici_yetki_form.h"
#include "users/login_form.h"

namespace zelvio::app {

void addProgramWindows(WindowRegistry &w, session::AppContext &context, TKavrena_Form &main,
                       platform::LoginNameStore &loginNames)
{
    const QString yetki = QStringLiteral("TKullaniciYetki_Form");

    // A window still to come is listed by name alone; when it arrives its line becomes
    // `w.add<subsystem::TName>(QStringLiteral("TName"));` (or a factory of its own).
    w.add(QStringLiteral("Turunler_Form"));
    w.add(QStringLiteral("TurunGiris_Form"));
    w.add(QStringLiteral("TKDV_Form"));
    w.add(QStringLiteral("TBirim_Form"));
    w.add(QStringLiteral("TMarka_Form"));
    w.add(QStringLiteral("TDoviz_Form"));
    w.add<devices::TNonPlu_Form>(QStringLiteral("TNonPlu_Form"));
    w.add(QStringLiteral("TFirma_Bilgileri"));
    w.add(QStringLiteral("TLogin_Form"), [&context, &main, &loginNames] {
        return new users::TLogin_Form(context, loginNames, &main);
    });
    w.add(
        QStringLiteral("TKullanici_Form"),
        [&w, &context, &main, yetki] {
            return new users::TKullanici_Form(context, *w.get<users::TKullaniciYetki_Form>(yetki), &main);
        },
        [](QWidget &form) { static_cast<users::TKullanici_Form &>(form).Giris(); });
    // Opened by the user list for the user it shows, never by a command.
    w.add(yetki, [&context, &main] { return new users::TKullaniciYetki_Form(context, &main); });
    w.add(QStringLiteral("TKayitBilgi_Form"));
    w.add(
        QStringLiteral("TParametreler_Form"), [&context, &main] { return new TParametreler_Form(context, &main, &main); },
        [](QWidget &form) { static_cast<TParametreler_Form &>(form).Giris(); });
    w.add(QStringLiteral("TOzelEan_Giris"), [&main] { return new counter::TOzelEan_Giris(&main); });
    w.add(QStringLiteral("TFis_Form"));
    w.add(QStringLiteral("TFisGiris_Form"));
    w.add(
        QStringLiteral("TAboutForm"), [&main] { return new TAboutForm(&main); },
        [](QWidget &form) { static_cast<TAboutForm &>(form).Giris(); });
    w.add(QStringLiteral("TVtFilter_Form"));
    w.add(QStringLiteral("TmStringForm"));
    w.add(QStringLiteral("TmFloatForm"));
    w.add(QStringLiteral("TmIntegerForm"));
    w.add(QStringLiteral("TmDateForm"));
    w.add(QStringLiteral("TmDateTimeForm"));
    w.add(QStringLiteral("TmListLinkForm"));
    w.add(QStringLiteral("TmComboForm"));
    w.add(QStringLiteral("TurunHareket_Form"));
    w.add(QStringLiteral("TIslemSil_Form"));
    w.add(QStringLiteral("TFiyatGuncelle_Form"));
    w.add(QStringLiteral("TYeniFiyat_Form"));
    w.add(QStringLiteral("TEtiketAyar_Form"));
    w.add(QStringLiteral("TparaustuForm"),
          [&context, &main] { return new counter::TparaustuForm(context.dm().MyCon, &main); });
    w.add(QStringLiteral("TPDT_EnvanterForm"));
    w.add(QStringLiteral("Tplasiyer_form"));
    w.add(QStringLiteral("TTopluEtiket_Form"));
    w.add(QStringLiteral("TfEtiketBaski"));
    w.add(QStringLiteral("TfRaporTasarla"));
    w.add(QStringLiteral("TfXLSStokAL"));
    w.add(QStringLiteral("TkodaraForm"));
    w.add(QStringLiteral("TForm119"), [&main] { return new counter::TForm119(&main); });
}

QStringList startupWindows()
{
    return {QStringLiteral("TLogin_Form"), QStringLiteral("TKullaniciYetki_Form"), QStringLiteral("TParametreler_Form"),
            QStringLiteral("TOzelEan_Giris"), QStringLiteral("TForm119")};
}

} // namespace zelvio::app
