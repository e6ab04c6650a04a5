#include "app/program_windows.h"
#include "app/about_form.h"
#include "app/command_registry.h"
#include "app/kavrena_form.h"
#include "app/parametreler_form.h"
#include "app/window_registry.h"

#include "backoffice/ui/fiyat_guncelle_form.h"
#include "backoffice/ui/islem_sil_form.h"
#include "backoffice/ui/pdt_envanter_form.h"
#include "backoffice/ui/xls_stok_al_form.h"
#include "backoffice/ui/yeni_fiyat_form.h"
#include "counter/ui/form119.h"
#include "counter/ui/ozelean_giris.h"
#include "counter/ui/paraustu_form.h"
#include "datastore/dm.h"
#include "labels/ui/product_label.h"
#include "devices/ui/nonplu_form.h"
#include "products/catalogue_rules.h"
#include "products/tkayit_bilgi_form.h"
#include "products/turun_giris_form.h"
#include "products/turun_hareket_form.h"
#include "products/turunler_form.h"
#include "reference/ui/birim_form.h"
#include "reference/ui/doviz_form.h"
#include "reference/ui/firma_bilgileri.h"
#include "reference/ui/kdv_form.h"
#include "reference/ui/marka_form.h"
#include "reference/ui/named_list_window.h"
#include "reference/ui/plasiyer_form.h"
#include "reportengine/ui/rapor_tasarla.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "util/prompter.h"
#include "users/ui/kullanici_form.h"
#include "users/ui/kullanici_yetki_form.h"
#include "users/ui/login_form.h"

#include <memory>
#include <optional>
#include <utility>

namespace zelvio::app {

void addProgramWindows(WindowRegistry &w, session::AppContext &context, TKavrena_Form &main,
                       platform::LoginNameStore &loginNames)
{
    const QString yetki = QStringLiteral("TKullaniciYetki_Form");

    // A window still to come is listed by name alone; when it arrives its line becomes
    // `w.add<subsystem::TName>(QStringLiteral("TName"));` (or a factory of its own).
    w.add(
        QStringLiteral("Turunler_Form"),
        [&w, &context, &main] {
            auto *list = new products::Turunler_Form(context, products::Turunler_Form::Role::MainList, &main);
            list->setCard([&w] { return w.get<products::TurunGiris_Form>(QStringLiteral("TurunGiris_Form")); });
            list->setMovements([&w] { return w.get<products::TurunHareket_Form>(QStringLiteral("TurunHareket_Form")); });
            list->setRecordInfo([&w] { return w.get<products::TKayitBilgi_Form>(QStringLiteral("TKayitBilgi_Form")); });
            list->setQuickSaleButtonRemover([&main](qint64 id) { products::removeQuickSaleButton(main, id); });
            list->setLabelAction([&w, &context, list](qint64 id) {
                labels::ui::ProductLabelParts parts;
                parts.designer = [&w](QWidget *parent, const QString &path) {
                    if (auto *designer = w.get<reportengine::ui::TfRaporTasarla>(QStringLiteral("TfRaporTasarla")))
                        designer->Giris(parent, path);
                };
                labels::ui::printProductLabel(context, id, list, parts);
            });
            return list;
        },
        [](QWidget &form) { static_cast<products::Turunler_Form &>(form).Giris(); });
    w.add(
        QStringLiteral("TurunGiris_Form"),
        [&w, &context, &main] {
            auto *card = new products::TurunGiris_Form(context, &main);
            // The brand and unit lists open on the card's value and hand back the row they close
            // on, so a brand added there is taken into the card at once.
            const auto pickerOf = [&w](const QString &className) {
                return [&w, className](const QString &current) {
                    QString chosen;
                    if (auto *list = w.get<reference::NamedListWindow>(className))
                        list->Giris(current, chosen);
                    return chosen;
                };
            };
            card->setBrandPicker(pickerOf(QStringLiteral("TMarka_Form")));
            card->setUnitPicker(pickerOf(QStringLiteral("TBirim_Form")));
            return card;
        },
        // Opened by a command, the card takes a new product.
        [](QWidget &form) { static_cast<products::TurunGiris_Form &>(form).Insert(); });
    w.add<reference::TKDV_Form>(QStringLiteral("TKDV_Form"));
    w.add<reference::TBirim_Form>(QStringLiteral("TBirim_Form"));
    w.add<reference::TMarka_Form>(QStringLiteral("TMarka_Form"));
    w.add(
        QStringLiteral("TDoviz_Form"), [&context, &main] { return new reference::TDoviz_Form(context, nullptr, &main); },
        [](QWidget &form) { static_cast<reference::TDoviz_Form &>(form).Giris(); });
    w.add<devices::TNonPlu_Form>(QStringLiteral("TNonPlu_Form"));
    w.add<reference::TFirma_Bilgileri>(QStringLiteral("TFirma_Bilgileri"));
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
    // Opened by the product list and the ledger for their current row, never by a command.
    w.add(QStringLiteral("TKayitBilgi_Form"), [&main] { return new products::TKayitBilgi_Form(&main); });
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
    // Opened by the product list for its focused product.
    w.add(QStringLiteral("TurunHareket_Form"), [&w, &context, &main] {
        auto *movements = new products::TurunHareket_Form(context, &main);
        movements->setRecordInfo([&w] { return w.get<products::TKayitBilgi_Form>(QStringLiteral("TKayitBilgi_Form")); });
        return movements;
    });
    w.add<backoffice::TIslemSil_Form>(QStringLiteral("TIslemSil_Form"));
    w.add(
        QStringLiteral("TFiyatGuncelle_Form"),
        [&w, &context, &main] {
            auto *form = new backoffice::TFiyatGuncelle_Form(context, &main);
            form->setChangeDialog([&w] { return w.get<backoffice::TYeniFiyat_Form>(QStringLiteral("TYeniFiyat_Form")); });
            return form;
        },
        [](QWidget &form) { static_cast<backoffice::TFiyatGuncelle_Form &>(form).Giris(); });
    // Opened by the price window for a raise or a reduction, never by a command.
    w.add(QStringLiteral("TYeniFiyat_Form"), [&context, &main] { return new backoffice::TYeniFiyat_Form(context, &main); });
    w.add(QStringLiteral("TEtiketAyar_Form"));
    w.add(QStringLiteral("TparaustuForm"),
          [&context, &main] { return new counter::TparaustuForm(context.dm().MyCon, &main); });
    w.add(
        QStringLiteral("TPDT_EnvanterForm"),
        [&context, &main] {
            auto *form = new backoffice::TPDT_EnvanterForm(context, &main);
            // The warning is about the file loaded in this window: once the window closes, the status
            // bar shows again what it showed before (the held basket's total, the F1 hint).
            auto before = std::make_shared<std::optional<QString>>();
            form->setStatusText = [&main, before](const QString &text) {
                if (!*before)
                    *before = main.StatusPanel->text();
                main.setStatusText(text);
            };
            QObject::connect(form, &QDialog::finished, &main, [&main, before] {
                if (*before)
                    main.setStatusText(*std::exchange(*before, std::nullopt));
            });
            return form;
        },
        [](QWidget &form) { static_cast<backoffice::TPDT_EnvanterForm &>(form).Giris(); });
    w.add<reference::Tplasiyer_form>(QStringLiteral("Tplasiyer_form"));
    w.add(QStringLiteral("TTopluEtiket_Form"));
    w.add(QStringLiteral("TfEtiketBaski"));
    // Opened for a template by the windows that print (labels), never by a command of its own.
    w.add(QStringLiteral("TfRaporTasarla"), [&context, &main] {
        return new reportengine::ui::TfRaporTasarla(
            context.prompter(), &main, [&context](const std::function<void()> &work) { return session::runCommand(context, work); });
    });
    w.add(
        QStringLiteral("TfXLSStokAL"),
        [&context, &main] { return new backoffice::TfXLSStokAL(context, &main); },
        [](QWidget &form) { static_cast<backoffice::TfXLSStokAL &>(form).Giris(); });
    w.add(QStringLiteral("TkodaraForm"));
    w.add(QStringLiteral("TForm119"), [&main] { return new counter::TForm119(&main); });
}

QStringList startupWindows()
{
    // The rates window and the company window hold the rates and the company data that the counter,
    // the receipt and the display read from the start.
    return {QStringLiteral("TDoviz_Form"),         QStringLiteral("TFirma_Bilgileri"),
            QStringLiteral("TLogin_Form"),         QStringLiteral("TKullaniciYetki_Form"),
            QStringLiteral("TParametreler_Form"),  QStringLiteral("TOzelEan_Giris"),
            QStringLiteral("TForm119")};
}

} // namespace zelvio::app
