/*
 * Supplies the brand list's particulars to NamedListWindow, which does the editing and deleting.
 * table() runs before the base class is built, so it is a free function that needs nothing from
 * the window.
 */
#include "reference/ui/marka_form.h"
#include "reference/reference_texts.h"

#include "datastore/dm.h"
#include "session/app_context.h"

namespace zelvio::reference {

namespace {

NamedTable table()
{
    NamedTable t;
    t.className = QStringLiteral("TMarka_Form");
    t.caption = QStringLiteral("MARKALAR");
    t.nameField = QStringLiteral("MARKA_ADI");
    t.nameCaption = QStringLiteral("MARKA ADI");
    t.nameLength = 50;
    t.statusField = QStringLiteral("MARKA_DURUM");
    t.statusCaption = QStringLiteral("STATÜSÜ");
    // Handed to saveRenaming() on each save, so a changed name follows into the products.
    t.rename = brandRename();
    t.usageColumn = QStringLiteral("URUN_MARKA");
    t.inUseRefusal = text::brandInUse();
    t.deleteQuestion = text::brandDeleteQuestion();
    t.emptyNameRefusal = text::brandNameEmpty();
    // Names are trimmed on saving but keep their letter case.
    t.upperCaseNames = false;
    return t;
}

} // namespace

TMarka_Form::TMarka_Form(session::AppContext &context, QWidget *parent)
    : NamedListWindow(context, *context.dm().mqMarka, table(), parent)
{
    MARKA_ADI = nameBox();
    MARKA_DURUM = statusBox();
}

} // namespace zelvio::reference
