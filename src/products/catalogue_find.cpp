/*
 * Fills filter runs for the product catalogue and for product movements, then opens the filter
 * dialog on them. Each configure function sets the title and user name, adds the filter rows and
 * stores a callback that turns the entered values into conditions for the list window. stockLookup
 * supplies the picker that the barcode and name rows can open. The callbacks hold references, so
 * the run, the windows and the context must outlive them.
 */
#include "products/catalogue_find.h"

#include "datastore/connection.h"
#include "datastore/dm.h"
#include "products/turun_hareket_form.h"
#include "products/turunler_form.h"
#include "reports/ui/vt_filter_form.h"
#include "session/app_context.h"
#include "util/turkish_text.h"

namespace zelvio::products {

namespace {

const QString none = QStringLiteral("none");

// Takes the first column of each row as a choice, in the order the query returns them. The choices
// are read once, while the run is being configured.
QList<reports::ListChoice> names(session::AppContext &context, const QString &sql)
{
    QList<reports::ListChoice> choices;
    for (const datastore::Row &r : context.dm().MyCon.query(sql).rows)
        choices.append({r[0].toString(), std::nullopt});
    return choices;
}

void addText(reports::TRaporParam &run, const QString &caption, const QString &column, const QString &lookup = none)
{
    // A row with a lookup shows its "..." buttons.
    run.NodeCreate(caption, QStringLiteral("mString"), QStringLiteral("string"), column, {}, lookup != none, lookup, false, {}, {},
                   {}, {});
}

void addList(reports::TRaporParam &run, const QString &caption, const QString &column, const QList<reports::ListChoice> &lists)
{
    run.NodeCreate(caption, QStringLiteral("mListLink"), QStringLiteral("string"), column, lists, false, none, false, {}, {},
                   {}, {});
}

// Shared start of the catalogue and movement runs; the user name is upper-cased by the project's
// Turkish text helper.
void startRun(reports::TRaporParam &run, session::AppContext &context, const QString &title)
{
    run.raporAdi = title;
    run.userName = util::UpperCaseEx(context.session().user().name);
}

} // namespace

void configureCatalogueFind(reports::TRaporParam &run, session::AppContext &context, const QString &title,
                            std::function<void(const reports::FilterConditions &)> show, QWidget *parentForLookup)
{
    startRun(run, context, title);
    // The callback is stored in the run it refers to, so it works only while that run stays alive
    // at the same address. The conditions are built when it is called, not here, and so reflect
    // what the user has entered by then.
    run.raporProcRun = [&run, show = std::move(show)] { show(run.conditions({}, false)); };
    // Without a parent window the two rows get "none" as their lookup, and addText then leaves out
    // their buttons.
    const QString lookup = parentForLookup ? QStringLiteral("stok") : none;
    if (parentForLookup)
        run.StokSecRun = stockLookup(context, parentForLookup);
    addText(run, QStringLiteral(u"BARKOD NO"), QStringLiteral("URUN_BARKOD"), lookup);
    addText(run, QStringLiteral(u"ÜRÜN ADI"), QStringLiteral("URUN_TANIM"), lookup);
    addList(run, QStringLiteral(u"ÜRÜN MARKASI"), QStringLiteral("URUN_MARKA"),
            names(context, QStringLiteral("select MARKA_ADI from markalar order by MARKA_ID")));
    addList(run, QStringLiteral(u"BİRİM ADI"), QStringLiteral("URUN_BIRIM"),
            names(context, QStringLiteral("select BIRIM_ADI from olcu_birim order by BIRIM_ID")));
    addText(run, QStringLiteral(u"RAF NO"), QStringLiteral("URUN_RAFNO"));
    addText(run, QStringLiteral(u"ÖZEL KODU"), QStringLiteral("URUN_OZELKOD"));
    // The captions and the columns are two "|" lists paired by position: the fourth caption, "ÖLÇÜ
    // BİRİMİ", belongs to URUN_BIRIM. A sort added to one list needs its partner at the same place
    // in the other.
    run.NodeCreate(QStringLiteral(u"SIRALAMA KRİTERİ"), QStringLiteral("mCombo"), QStringLiteral("string"), QString(), {},
                   false, none, false, {},
                   QStringLiteral(u"\"BARKOD NO\"|\"ÜRÜN ADI\"|\"ÜRÜN MARKASI\"|\"ÖLÇÜ BİRİMİ\"|\"RAF NO\"|\"ÖZEL KODU\""), {},
                   QStringLiteral("URUN_BARKOD|URUN_TANIM|URUN_MARKA|URUN_BIRIM|URUN_RAFNO|URUN_OZELKOD"));
}

void configureProductFind(reports::TRaporParam &run, session::AppContext &context, Turunler_Form &list)
{
    configureCatalogueFind(run, context, QStringLiteral(u"Ürünler"),
                           [&list](const reports::FilterConditions &c) { list.showFound(c.where, c.params, c.orderBy); });
}

void runProductFind(session::AppContext &context, Turunler_Form &list)
{
    // The run lives only in this function, so the dialog must be done with it by the time
    // showFilterDialog returns.
    reports::TRaporParam run(context);
    configureProductFind(run, context, list);
    reports::showFilterDialog(context, run);
}

void configureMovementFind(reports::TRaporParam &run, TurunHareket_Form &movements)
{
    startRun(run, run.context(), QStringLiteral(u"Ürün Hareketleri"));
    // Only the where text and its parameters are passed on, as this filter has no sort row.
    run.raporProcRun = [&run, &movements] {
        const reports::FilterConditions c = run.conditions({}, false);
        movements.showFound(c.where, c.params);
    };
    run.NodeCreate(QStringLiteral(u"FİŞ TARİHLERİ"), QStringLiteral("mDate"), QStringLiteral("string"),
                   QStringLiteral("ISLEM_TARIH"), {}, false, none, false, {}, {}, {}, {});
    addList(run, QStringLiteral(u"İŞLEM TÜRÜ"), QStringLiteral("ISLEM_TURU"),
            {{QStringLiteral(u"Alım"), std::nullopt}, {QStringLiteral(u"Satış"), std::nullopt}, {QStringLiteral(u"Satış İade"), std::nullopt}});
    addList(run, QStringLiteral(u"ÖDEME TÜRÜ"), QStringLiteral("ISLEM_ODEME_TURU"),
            {{QStringLiteral(u"Nakit Ödeme"), std::nullopt}, {QStringLiteral(u"Kredi Kartı"), std::nullopt}});
}

void runMovementFind(session::AppContext &context, TurunHareket_Form &movements)
{
    reports::TRaporParam run(context);
    configureMovementFind(run, movements);
    reports::showFilterDialog(context, run);
}

reports::LookupProc stockLookup(session::AppContext &context, QWidget *parent)
{
    // The returned procedure keeps the context by reference and the parent as a plain pointer, so
    // both must still exist when a lookup button is pressed.
    return [&context, parent](const QString &, const QString &, const QString &aField, reports::secFV &result, const QString &) {
        Turunler_Form picker(context, Turunler_Form::Role::Picker, parent);
        returnvalues chosen;
        picker.Giris(aField, chosen);
        // Leaving here keeps the caller's result as it was, so closing the picker without a choice
        // does not wipe a value already entered.
        if (chosen.mresult != 1)
            return;
        // The field name is compared without regard to case; a field other than URUN_TANIM gets
        // the barcode.
        result.value = aField.compare(QStringLiteral("URUN_TANIM"), Qt::CaseInsensitive) == 0 ? chosen.tanim : chosen.barkod;
        result.id = chosen.id;
        result.result_no = reports::kLookupChosen;
    };
}

} // namespace zelvio::products
