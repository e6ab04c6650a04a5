#pragma once

#include "reference/product_rename.h"
#include "ui/list_window.h"

class QComboBox;
class QLineEdit;

namespace zelvio::reference {

// What tells the brand, unit and salesperson lists apart: their fields, captions and texts, whether
// a rename is carried into the products, whether products must not use a row that is deleted, and
// whether names are kept in upper case.
struct NamedTable {
    QString className;
    QString caption;
    QString nameField;
    QString nameCaption;
    int nameLength = 0;
    QString statusField;
    QString statusCaption;
    ProductRename rename;       // empty: a rename stays in the table
    QString usageColumn;        // the product column that holds the name; empty: no usage test
    QString inUseRefusal;
    QString deleteQuestion;
    QString emptyNameRefusal;
    bool upperCaseNames = false;
};

// A list of names with a status ("Kullanımda" / "Kullanım Dışı"), on the shared list window. Other
// windows ask for a name through Giris(currstr, result): the list starts on `currstr` and hands back
// the name of the row it ends on.
class NamedListWindow : public ui::ListWindow {
    Q_OBJECT
public:
    using ui::ListWindow::Giris;
    // Shows the list modally, starting on the row named `currstr` (when there is one); `result` is
    // the name of the row current when the window closes, empty when the list is empty.
    int Giris(const QString &currstr, QString &result);

    QLineEdit *nameBox() const { return m_name; }
    QComboBox *statusBox() const { return m_status; }

protected:
    NamedListWindow(session::AppContext &context, datastore::Dataset &dataset, NamedTable table,
                    QWidget *parent = nullptr);

    QString checkBeforeSave() override;
    void writeRow() override;
    QString deleteQuestion() const override { return m_table.deleteQuestion; }
    void deleteRow() override;
    void editingStarted() override;

private:
    NamedTable m_table;
    QLineEdit *m_name = nullptr;
    QComboBox *m_status = nullptr;
};

} // namespace zelvio::reference
