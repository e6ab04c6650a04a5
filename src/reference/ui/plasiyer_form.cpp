/*
 * Describes the salesperson list in one NamedTable, with its captions, field names, name length
 * and messages, and passes it to NamedListWindow together with mqPlasiyer.
 */
#include "reference/ui/plasiyer_form.h"
#include "reference/reference_texts.h"

#include "datastore/dm.h"
#include "session/app_context.h"

namespace zelvio::reference {

namespace {

NamedTable table()
{
    NamedTable t;
    t.className = QStringLiteral("Tplasiyer_form");
    t.caption = QStringLiteral("PLASİYERLER");
    t.nameField = QStringLiteral("PL_AD");
    t.nameCaption = QStringLiteral("PLASİYER ADI");
    t.nameLength = 50;
    t.statusField = QStringLiteral("PL_DURUM");
    t.statusCaption = QStringLiteral("STATÜSÜ");
    t.rename = ProductRename{};
    t.deleteQuestion = text::salespersonDeleteQuestion();
    t.emptyNameRefusal = text::salespersonNameEmpty();
    t.upperCaseNames = true;
    return t;
}

} // namespace

Tplasiyer_form::Tplasiyer_form(session::AppContext &context, QWidget *parent)
    : NamedListWindow(context, *context.dm().mqPlasiyer, table(), parent)
{
    // Both boxes come from the base window, so they can be fetched only after its constructor has
    // run.
    PL_AD = nameBox();
    PL_DURUM = statusBox();
}

} // namespace zelvio::reference
