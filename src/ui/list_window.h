#pragma once

#include "ui/grid_column.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zelvio::datastore {
class Dataset;
}
namespace zelvio::session {
class AppContext;
}

namespace zelvio::ui {

class DataGrid;
class PermissionGate;

// The toolbar commands of a list window that a permission can take away.
enum class ListCommand { Insert, Edit, Delete };

// A list window: a read-only grid of a dataset, and beside it a panel whose boxes are bound to the
// row shown (a box's objectName is its field, its "tag" property above 9, see form_binding.h). The
// scale-barcode definitions, the users and the reference tables are all this window with their own
// columns and rules; a subclass builds its boxes and grid columns in its constructor and overrides
// only the rules it has.
//
// Modes follow the dataset: while browsing the toolbar "Ekle", "Düzelt", "Sil", "Kapat" works and the
// panel is read-only; while inserting or editing the panel with "Kaydet" and "Vazgeç" works and the
// toolbar waits. The panel always shows the focused row (emptied when there is none), except while a
// row is being edited. Every button runs through the command boundary (session::runCommand), so a
// failed save leaves the row in editing with the reason shown.
//
// Keyboard: Ins adds, Enter (or a double-click) on the grid edits, Del on the grid deletes, Enter in
// the panel saves, Esc in the panel cancels (unless told otherwise); Esc while browsing closes.
class ListWindow : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Browse, Insert, Edit };

    ~ListWindow() override;

    // Opens the dataset when it is not open yet and shows the window modally.
    int Giris();
    Mode mode() const;

    void btnEkleClick();
    void btnDuzeltClick();
    void btnSilClick();
    void btnKapatClick();
    void btnKaydetClick();
    void btnVazgecClick();

    // The panel filled from the focused row, or emptied when there is none.
    void showCurrentRow();
    // Buttons and panel for the mode, the permissions and the window's own rules.
    void updateModes();

    QGroupBox *PanelData = nullptr;
    QPushButton *btnEkle = nullptr;
    QPushButton *btnDuzelt = nullptr;
    QPushButton *btnSil = nullptr;
    QPushButton *btnKapat = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *btnVazgec = nullptr;

    void done(int result) override;

protected:
    // `className` is the window's objectName (its class name in the program's documents).
    ListWindow(session::AppContext &context, datastore::Dataset &dataset, const QString &className,
               const QString &caption, QWidget *parent = nullptr);

    session::AppContext &context() const { return m_context; }
    datastore::Dataset &dataset() const { return m_dataset; }
    DataGrid *grid() const { return m_grid; }

    // Building, from the subclass's constructor.
    void setColumns(const GridColumns &columns);
    // A bound box: `tag` 10 keeps the shown text, 11 the number kept as a choice's item data.
    QLineEdit *addTextBox(const QString &field, const QString &caption, int maxLength = 0);
    QComboBox *addChoiceBox(const QString &field, const QString &caption, int tag, const QStringList &items);
    // A number box with the usable range as a hint beside it; a click selects its digits so that
    // typing replaces them. Out-of-range values are left to the save checks, which say what is wrong.
    QSpinBox *addNumberBox(const QString &field, const QString &caption, const QString &hint, int maximum = 99);
    // Any other control, bound to `field` (tag <= 9 leaves it out of the binding).
    void addBox(QWidget *box, const QString &field, const QString &caption, int tag = 10);
    // A toolbar button of the window's own, placed before "Kapat".
    QPushButton *addToolbarButton(const QString &name, const QString &caption);
    // The permission path a command needs, asked of the logged-in user's rights whenever the
    // command is offered or started.
    void setPermission(ListCommand command, const QString &path);
    // false: Esc closes the window (dropping an edit) instead of cancelling the edit first.
    void setEscapeCancelsEdit(bool on) { m_escapeCancelsEdit = on; }

    // The window's rules.
    // Checks before a save; a message is shown, the focus goes to focusAfterRefusal and nothing is saved.
    virtual QString checkBeforeSave() { return {}; }
    virtual void focusAfterRefusal(const QString &message);
    // Writes the panel into the row and saves it (the default: the binding, then post). Errors end the
    // save with the row still in editing.
    virtual void writeRow();
    // Why the row shown may not be deleted (empty: it may).
    virtual QString deleteRefusal() const { return {}; }
    // The yes/no question before a delete.
    virtual QString deleteQuestion() const = 0;
    // Deletes the current row (the default: the dataset's delete).
    virtual void deleteRow();
    // After the panel was filled from a row or emptied (also when a new row starts).
    virtual void rowShown() {}
    // After "Ekle" or "Düzelt" put the row into editing.
    virtual void editingStarted() {}
    // After the standard mode rules, for the window's own controls.
    virtual void updateOwnModes(Mode mode, bool hasRow) { Q_UNUSED(mode) Q_UNUSED(hasRow) }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    bool hasRow() const;
    bool isAllowed(ListCommand command) const;
    // The first bound box that can take the focus now.
    QWidget *firstEditableBox() const;

private:
    void addRow(const QString &caption, QWidget *field, QLayout *layout);

    session::AppContext &m_context;
    datastore::Dataset &m_dataset;
    DataGrid *m_grid = nullptr;
    QFormLayout *m_form = nullptr;
    QHBoxLayout *m_toolbar = nullptr;
    QList<QWidget *> m_boxes;
    PermissionGate *m_gate = nullptr;
    bool m_escapeCancelsEdit = true;
};

} // namespace zelvio::ui
