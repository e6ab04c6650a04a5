/*
 * Implements the list of names with a status that the brand and unit windows share, driven by the
 * NamedTable they pass in. On saving, checkBeforeSave() refuses an empty name and writeRow()
 * tidies and stores the row; deleteRow() first looks for products that use the name. Other windows
 * pick a name through Giris(), which returns the current row's name.
 */
#include "reference/ui/named_list_window.h"
#include "reference/reference_texts.h"

#include "datastore/dataset.h"
#include "datastore/dm.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "ui/data_grid.h"
#include "ui/form_binding.h"
#include "util/prompter.h"
#include "util/turkish_text.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace zelvio::reference {

// The base class is initialised before m_table, so it reads className and caption before `table`
// is moved from.
NamedListWindow::NamedListWindow(session::AppContext &context, datastore::Dataset &dataset, NamedTable table,
                                 QWidget *parent)
    : ui::ListWindow(context, dataset, table.className, table.caption, parent), m_table(std::move(table))
{
    resize(620, 400);
    m_name = addTextBox(m_table.nameField, m_table.nameCaption, m_table.nameLength);
    // inUse() must stay first: editingStarted() picks index 0 for a new row.
    m_status = addChoiceBox(m_table.statusField, m_table.statusCaption, 10, {text::inUse(), text::outOfUse()});
    setColumns({{m_table.nameField, m_table.nameCaption}, {m_table.statusField, m_table.statusCaption}});
    updateModes();
}

int NamedListWindow::Giris(const QString &currstr, QString &result)
{
    if (!dataset().isOpen()) {
        // Giris() opens it too, but the row to start on has to be found first.
        if (!session::runCommand(context(), [this] { dataset().open(); })) {
            result.clear();
            return Rejected;
        }
    }
    if (!currstr.isEmpty())
        dataset().locate(m_table.nameField, currstr);
    const int answer = ui::ListWindow::Giris();
    // Filled in whatever the answer is, so a caller needs the return value to tell a choice from a
    // cancelled window.
    result = hasRow() ? dataset().value(m_table.nameField).toString() : QString();
    return answer;
}

void NamedListWindow::editingStarted()
{
    // A new row starts "in use"; an edited one shows what it has.
    if (mode() == Mode::Insert)
        m_status->setCurrentIndex(0);
}

QString NamedListWindow::checkBeforeSave()
{
    // Blanks alone count as empty, since writeRow() would trim them to nothing.
    if (m_name->text().trimmed().isEmpty())
        return m_table.emptyNameRefusal;
    return {};
}

void NamedListWindow::writeRow()
{
    ui::ScreenToFieldValueTransfer(PanelData, dataset());
    // The box is written only when typed in; the stored name is tidied either way.
    QString name = dataset().value(m_table.nameField).toString().trimmed();
    if (m_table.upperCaseNames)
        name = util::UpperCaseEx(name);
    // Set again only when tidying changed it: " Kg " becomes "Kg", while "Kg" is left alone.
    if (name != dataset().value(m_table.nameField).toString())
        dataset().setValue(m_table.nameField, name);
    if (mode() == Mode::Insert && dataset().value(m_table.statusField).toString().isEmpty())
        dataset().setValue(m_table.statusField, text::inUse());
    saveRenaming(dataset().connection(), dataset(), m_table.rename);
}

void NamedListWindow::deleteRow()
{
    // Tests the stored name, not the box's text, because products hold the stored one.
    if (!m_table.usageColumn.isEmpty()
        && usedByProducts(dataset().connection(), m_table.usageColumn, dataset().value(m_table.nameField).toString())) {
        context().prompter().errorMessage(m_table.inUseRefusal);
        return;
    }
    dataset().remove();
}

} // namespace zelvio::reference
