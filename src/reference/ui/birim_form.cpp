/*
 * Sets up the shared name list for units of measure. table() describes the fields, texts and
 * rename rule, and the constructor hands that to NamedListWindow with the mqBirim dataset; saving
 * and deleting run there.
 */
#include "reference/ui/birim_form.h"
#include "reference/reference_texts.h"

#include "datastore/dm.h"
#include "session/app_context.h"

namespace zelvio::reference {

namespace {

NamedTable table()
{
    NamedTable t;
    t.className = QStringLiteral("TBirim_Form");
    t.caption = QStringLiteral("ÖLÇÜ BİRİM");
    t.nameField = QStringLiteral("BIRIM_ADI");
    t.nameCaption = QStringLiteral("ÖLÇÜ BİRİM ADI");
    t.nameLength = 30;
    t.statusField = QStringLiteral("BIRIM_DURUM");
    t.statusCaption = QStringLiteral("STATÜSÜ");
    t.rename = unitRename();
    // The product column searched for the unit's name before a delete.
    t.usageColumn = QStringLiteral("URUN_BIRIM");
    t.inUseRefusal = text::unitInUse();
    t.deleteQuestion = text::unitDeleteQuestion();
    t.emptyNameRefusal = text::unitNameEmpty();
    t.upperCaseNames = false;
    return t;
}

} // namespace

TBirim_Form::TBirim_Form(session::AppContext &context, QWidget *parent)
    : NamedListWindow(context, *context.dm().mqBirim, table(), parent)
{
    // The base constructor has already made both boxes; these are second pointers to them.
    BIRIM_ADI = nameBox();
    BIRIM_DURUM = statusBox();
}

} // namespace zelvio::reference
