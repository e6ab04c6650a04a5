/*
 * Runs a modal list window over one dataset, whose state decides what is enabled: handlers change
 * the dataset, and its signals come back to showCurrentRow and updateModes, which refill the panel
 * and switch the buttons. Insert, edit and delete ask the permission gate before they go through
 * session::runCommand; saving needs a row in editing instead. The signals do not refill the panel
 * while a row is being edited, so the handlers do it themselves once editing ends. updateModes has
 * to run before the focus goes to a box, since a disabled box cannot take it.
 */
#include "ui/list_window.h"
#include "ui/push_button.h"

#include "datastore/dataset.h"
#include "datastore/errors.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "ui/data_grid.h"
#include "ui/form_binding.h"
#include "ui/permission_gate.h"
#include "util/prompter.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvio::ui {

namespace {

// A click into a number box means "type a new number": the old digits are selected so that typing
// replaces them. The box's own focus handling selects only for Tab; the click that follows the focus
// would move the cursor, hence the selection waits until the click is done.
class SelectAllOnClick : public QObject {
public:
    // The box is the filter's parent, so the filter is deleted with it and the caller keeps no
    // pointer.
    explicit SelectAllOnClick(QSpinBox *box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
            // The box is the timer's context: if it is destroyed before the event loop runs again,
            // the call is dropped.
            QTimer::singleShot(0, m_box, [box = m_box] { box->selectAll(); });
        }
        return false;
    }

private:
    QSpinBox *m_box;
};

// The result is both the gate's key and the button's objectName, so a command is declared and
// looked up under the same text. Delete takes the return after the switch, which leaves no path
// without a value.
QString commandName(ListCommand command)
{
    switch (command) {
    case ListCommand::Insert:
        return QStringLiteral("btnEkle");
    case ListCommand::Edit:
        return QStringLiteral("btnDuzelt");
    case ListCommand::Delete:
        break;
    }
    return QStringLiteral("btnSil");
}

} // namespace

// Both references are kept, not copied, so the context and the dataset must outlive the window.
// The subclass adds its boxes and columns after this has run, to a form that is still empty.
ListWindow::ListWindow(session::AppContext &context, datastore::Dataset &dataset, const QString &className,
                       const QString &caption, QWidget *parent)
    : QDialog(parent), m_context(context), m_dataset(dataset)
{
    setObjectName(className);
    setWindowTitle(caption);
    setModal(true);

    btnEkle = makeButton(this, QStringLiteral("btnEkle"), QStringLiteral("Ekle"));
    btnDuzelt = makeButton(this, QStringLiteral("btnDuzelt"), QStringLiteral("Düzelt"));
    btnSil = makeButton(this, QStringLiteral("btnSil"), QStringLiteral("Sil"));
    btnKapat = makeButton(this, QStringLiteral("btnKapat"), QStringLiteral("Kapat"));
    m_toolbar = new QHBoxLayout;
    for (QPushButton *b : {btnEkle, btnDuzelt, btnSil, btnKapat})
        m_toolbar->addWidget(b);
    m_toolbar->addStretch();

    m_gate = new PermissionGate(m_context.session(), this);
    // The paths are empty, so until setPermission names one only these rules decide. Insert works
    // on an empty list; edit and delete also need a current row.
    m_gate->add(commandName(ListCommand::Insert), {}, {btnEkle}, [this] { return m_dataset.isOpen() && !m_dataset.isEditing(); });
    m_gate->add(commandName(ListCommand::Edit), {}, {btnDuzelt}, [this] { return hasRow() && !m_dataset.isEditing(); });
    m_gate->add(commandName(ListCommand::Delete), {}, {btnSil}, [this] { return hasRow() && !m_dataset.isEditing(); });
    connect(m_gate, &PermissionGate::rightsChanged, this, &ListWindow::updateModes);

    m_grid = new DataGrid(this);

    PanelData = new QGroupBox(this);
    PanelData->setObjectName(QStringLiteral("PanelData"));
    auto *panel = new QVBoxLayout(PanelData);
    m_form = new QFormLayout;
    panel->addLayout(m_form);
    btnKaydet = makeButton(PanelData, QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    btnVazgec = makeButton(PanelData, QStringLiteral("btnVazgec"), QStringLiteral("Vazgeç"));
    // Enter in any box of the panel saves; the button is hidden while browsing, so Enter does
    // nothing then.
    btnKaydet->setDefault(true);
    auto *editButtons = new QHBoxLayout;
    editButtons->addStretch();
    editButtons->addWidget(btnKaydet);
    editButtons->addWidget(btnVazgec);
    panel->addLayout(editButtons);

    auto *right = new QVBoxLayout;
    right->addWidget(PanelData);
    right->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_toolbar);
    layout->addLayout(body);

    connect(&m_dataset, &datastore::Dataset::currentChanged, this, [this] {
        if (!m_dataset.isEditing())
            showCurrentRow();
        updateModes();
    });
    connect(&m_dataset, &datastore::Dataset::rowsReset, this, [this] {
        if (!m_dataset.isEditing())
            showCurrentRow();
        updateModes();
    });
    // Only the modes change here: entering an edit leaves the boxes as browsing filled them.
    connect(&m_dataset, &datastore::Dataset::stateChanged, this, &ListWindow::updateModes);

    connect(btnEkle, &QPushButton::clicked, this, &ListWindow::btnEkleClick);
    connect(btnDuzelt, &QPushButton::clicked, this, &ListWindow::btnDuzeltClick);
    connect(btnSil, &QPushButton::clicked, this, &ListWindow::btnSilClick);
    connect(btnKapat, &QPushButton::clicked, this, &ListWindow::btnKapatClick);
    connect(btnKaydet, &QPushButton::clicked, this, &ListWindow::btnKaydetClick);
    connect(btnVazgec, &QPushButton::clicked, this, &ListWindow::btnVazgecClick);

    // Buttons ignore clicks while disabled, so the keys follow the same mode rules as the mouse.
    connect(m_grid, &DataGrid::rowActivated, btnDuzelt, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_Insert), this), &QShortcut::activated, btnEkle, &QPushButton::click);
    // Only on the grid: in the panel's boxes Del deletes characters.
    auto *deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), m_grid);
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QShortcut::activated, btnSil, &QPushButton::click);
}

ListWindow::~ListWindow() = default;

void ListWindow::setColumns(const GridColumns &columns) { m_grid->setDataset(&m_dataset, columns); }

void ListWindow::addRow(const QString &caption, QWidget *field, QLayout *layout)
{
    if (layout)
        m_form->addRow(caption, layout);
    else
        m_form->addRow(caption, field);
}

// The order of these calls is the order in which firstEditableBox looks for a box, so the first
// one added gets the focus when it is enabled.
void ListWindow::addBox(QWidget *box, const QString &field, const QString &caption, int tag)
{
    box->setParent(PanelData);
    box->setObjectName(field);
    box->setProperty("tag", tag);
    m_boxes << box;
    addRow(caption, box, nullptr);
}

QLineEdit *ListWindow::addTextBox(const QString &field, const QString &caption, int maxLength)
{
    auto *box = new QLineEdit(PanelData);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    addBox(box, field, caption);
    return box;
}

QComboBox *ListWindow::addChoiceBox(const QString &field, const QString &caption, int tag, const QStringList &items)
{
    auto *box = new QComboBox(PanelData);
    box->addItems(items);
    // Adding items to an empty combo box selects the first one; -1 keeps it blank until a row
    // supplies a value.
    box->setCurrentIndex(-1);
    addBox(box, field, caption, tag);
    return box;
}

QSpinBox *ListWindow::addNumberBox(const QString &field, const QString &caption, const QString &hint, int maximum)
{
    // Name, tag and list entry are set here, not through addBox, which would give the box a form
    // row without the hint.
    auto *box = new QSpinBox(PanelData);
    box->setObjectName(field);
    box->setProperty("tag", 10);
    box->setRange(0, maximum);
    new SelectAllOnClick(box);
    m_boxes << box;
    auto *row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(new QLabel(hint, PanelData));
    row->addStretch();
    addRow(caption, nullptr, row);
    return box;
}

QPushButton *ListWindow::addToolbarButton(const QString &name, const QString &caption)
{
    QPushButton *b = makeButton(this, name, caption);
    // Inserting at the index of btnKapat pushes it right: with the four standard buttons it is at
    // 3, so the first added button takes 3 and btnKapat moves to 4, where a second one goes in,
    // after the first.
    m_toolbar->insertWidget(m_toolbar->indexOf(btnKapat), b);
    return b;
}

void ListWindow::setPermission(ListCommand command, const QString &path)
{
    m_gate->setPath(commandName(command), path);
}

bool ListWindow::isAllowed(ListCommand command) const { return m_gate->allows(commandName(command)); }

int ListWindow::Giris()
{
    // SilentAbort from opening ends the call with Rejected and no window; other exceptions go on
    // to the caller.
    if (!m_dataset.isOpen()) {
        try {
            m_dataset.open();
        } catch (const datastore::SilentAbort &) {
            return Rejected;
        }
    }
    m_grid->setFocus();
    return exec();
}

ListWindow::Mode ListWindow::mode() const
{
    switch (m_dataset.state()) {
    case datastore::Dataset::State::Insert:
        return Mode::Insert;
    case datastore::Dataset::State::Edit:
        return Mode::Edit;
    default:
        return Mode::Browse;
    }
}

bool ListWindow::hasRow() const { return m_dataset.isOpen() && m_dataset.recNo() >= 0; }

void ListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dataset opened before this window existed has sent its signals already, so the panel is
    // filled here.
    if (!m_dataset.isEditing())
        showCurrentRow();
    updateModes();
}

void ListWindow::showCurrentRow()
{
    // Must run outside an edit: the reset always happens but the refill does not during one, so
    // typed values would be lost. With no row the boxes stay empty.
    FieldValueReset(PanelData);
    if (hasRow() && !m_dataset.isEditing())
        FieldValueToScreenTransfer(PanelData, m_dataset);
    rowShown();
}

void ListWindow::updateModes()
{
    const bool editing = m_dataset.isEditing();
    const bool row = hasRow();
    m_gate->update();
    btnKapat->setEnabled(!editing);
    PanelData->setEnabled(editing);
    for (QPushButton *b : {btnKaydet, btnVazgec}) {
        b->setEnabled(editing);
        b->setVisible(editing);
    }
    // Last, so that the subclass can override the standard states.
    updateOwnModes(mode(), row);
}

// A box counts as disabled while PanelData is, so this gives null when browsing. Call it after
// updateModes has enabled the panel.
QWidget *ListWindow::firstEditableBox() const
{
    for (QWidget *box : m_boxes) {
        if (box->isEnabled() && box->focusPolicy() != Qt::NoFocus)
            return box;
    }
    return nullptr;
}

void ListWindow::focusAfterRefusal(const QString &message)
{
    Q_UNUSED(message)
    if (QWidget *box = firstEditableBox())
        box->setFocus();
}

void ListWindow::btnEkleClick()
{
    if (!m_gate->enabled(commandName(ListCommand::Insert)))
        return;
    if (!session::runCommand(m_context, [this] { m_dataset.append(); }))
        return;
    // The signals skip the refill once the dataset is in insert, so the old row's values are
    // cleared here.
    FieldValueReset(PanelData);
    rowShown();
    // Before updateModes, so that whatever the subclass sets up here is seen by updateOwnModes.
    editingStarted();
    updateModes();
    if (QWidget *box = firstEditableBox())
        box->setFocus();
}

void ListWindow::btnDuzeltClick()
{
    if (!m_gate->enabled(commandName(ListCommand::Edit)))
        return;
    if (!session::runCommand(m_context, [this] { m_dataset.edit(); }))
        return;
    editingStarted();
    updateModes();
    if (QWidget *box = firstEditableBox())
        box->setFocus();
}

void ListWindow::writeRow()
{
    ScreenToFieldValueTransfer(PanelData, m_dataset);
    m_dataset.post();
}

void ListWindow::btnKaydetClick()
{
    if (!m_dataset.isEditing())
        return;
    // Runs before writeRow, so the dataset still holds the old values and a check has to read the
    // boxes.
    const QString refusal = checkBeforeSave();
    if (!refusal.isEmpty()) {
        m_context.prompter().errorMessage(refusal);
        focusAfterRefusal(refusal);
        return;
    }
    if (!session::runCommand(m_context, [this] { writeRow(); }))
        return; // the reason has been shown; the user may correct the row and save again
    showCurrentRow();
    updateModes();
    m_grid->setFocus();
}

void ListWindow::btnVazgecClick()
{
    // Cancel comes first; showCurrentRow would not refill the boxes during an edit.
    if (m_dataset.isEditing())
        m_dataset.cancel();
    showCurrentRow();
    updateModes();
    m_grid->setFocus();
}

void ListWindow::deleteRow() { m_dataset.remove(); }

void ListWindow::btnSilClick()
{
    if (!m_gate->enabled(commandName(ListCommand::Delete)))
        return;
    const QString refusal = deleteRefusal();
    if (!refusal.isEmpty()) {
        m_context.prompter().errorMessage(refusal);
        return;
    }
    if (!m_context.prompter().questionDefaultNo(deleteQuestion()))
        return;
    // The result is not needed: panel and buttons are refreshed after a failed delete as well.
    session::runCommand(m_context, [this] { deleteRow(); });
    showCurrentRow();
    updateModes();
}

// QDialog's close handling leads to done, where a pending edit is dropped.
void ListWindow::btnKapatClick() { close(); }

// With m_escapeCancelsEdit off, Esc goes on to QDialog, which rejects and so reaches done.
void ListWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc in the middle of an edit drops the edit, not the window.
    if (m_escapeCancelsEdit && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier
        && m_dataset.isEditing()) {
        btnVazgecClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ListWindow::done(int result)
{
    // Closing, in any way, drops an insert or edit that was not saved.
    if (m_dataset.isEditing())
        m_dataset.cancel();
    showCurrentRow();
    updateModes();
    QDialog::done(result);
}

} // namespace zelvio::ui
