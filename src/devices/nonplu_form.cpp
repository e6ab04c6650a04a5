/*
 * Builds a modal window that lists the rows of one dataset in a grid and edits the current row in
 * a panel beside it. Whether the dataset is editing is the one mode flag: clicks and keys end in
 * the btn…Click handlers, those change the dataset, and updateModes derives the buttons and the
 * panel from it again. Saving reads the boxes into a NonPluDefinition, runs nonPluSaveError on it,
 * and only then copies the boxes into the row and posts. Giris opens the dataset before showing
 * the window, and done cancels any edit still open.
 */
#include "devices/nonplu_form.h"

#include "datastore/dm.h"
#include "datastore/errors.h"
#include "ui/data_grid.h"
#include "ui/form_binding.h"
#include "util/prompter.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvio::devices {

namespace {

const QString barcodeKindField = QStringLiteral("NPLU_BARKODTIP");
const QString checkDigitField = QStringLiteral("NPLU_KONTROL_HANESI");

// Tags of the form binding: 10 keeps the chosen text, 11 the number kept with the item.
constexpr int storesText = 10;
constexpr int storesId = 11;

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take Enter away from btnKaydet.
    b->setAutoDefault(false);
    return b;
}

// A click into a length box means "type a new length": the old digits are selected so that typing
// replaces them. The box's own focus handling selects only for Tab; the click that follows the focus
// would move the cursor, hence the selection waits until the click is done.
class SelectAllOnClick : public QObject {
public:
    explicit SelectAllOnClick(QSpinBox *box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
            // The box is the timer's context, so the call is dropped if the box is destroyed
            // first.
            QTimer::singleShot(0, m_box, [box = m_box] { box->selectAll(); });
        }
        // False lets the event go on to the box, which still has to do its normal focus handling.
        return false;
    }

private:
    QSpinBox *m_box;
};

// "00 - Hayır" stores 0, "01 - Evet" stores 1: the number the item's text starts with.
int leadingNumber(const QString &text)
{
    // "01 - Evet" stops at end = 2 and gives 1; "Miktar" has no leading digit, so the empty text
    // converts to 0.
    qsizetype end = 0;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return text.left(end).toInt();
}

} // namespace

// The form keeps references to the dataset and the prompter, so both must outlive it, and
// dm.mqNPlu must already exist because it is dereferenced here.
TNonPlu_Form::TNonPlu_Form(datastore::TDM &dm, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_nplu(*dm.mqNPlu), m_prompter(prompter)
{
    setObjectName(QStringLiteral("TNonPlu_Form"));
    setWindowTitle(QString::fromUtf16(kNonPluFormCaption));
    setModal(true);
    resize(860, 400);

    btnEkle = makeButton(this, QStringLiteral("btnEkle"), QStringLiteral("Ekle"));
    btnDuzelt = makeButton(this, QStringLiteral("btnDuzelt"), QStringLiteral("Düzelt"));
    btnSil = makeButton(this, QStringLiteral("btnSil"), QStringLiteral("Sil"));
    btnKapat = makeButton(this, QStringLiteral("btnKapat"), QStringLiteral("Kapat"));
    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {btnEkle, btnDuzelt, btnSil, btnKapat})
        toolbar->addWidget(b);
    toolbar->addStretch();

    gridNPlu = new ui::DataGrid(this);
    gridNPlu->setObjectName(QStringLiteral("gridNPlu"));

    PanelData = new QGroupBox(this);
    PanelData->setObjectName(QStringLiteral("PanelData"));
    // The layout installs itself on PanelData. addChoice and addNumber cast it back to
    // QFormLayout, so it has to exist before the first box is added and must stay of this type.
    new QFormLayout(PanelData);
    QStringList prefixes;
    for (int prefix = 20; prefix <= 29; ++prefix)
        prefixes << QString::number(prefix);
    NPLU_NO = addChoice(QStringLiteral("NPLU_NO"), QStringLiteral("İŞARET KODU"), storesText, prefixes);
    NPLU_PLUBOYUT = addNumber(QStringLiteral("NPLU_PLUBOYUT"), QStringLiteral("PLU UZUNLUĞU"), QStringLiteral("(1 - 9)"));
    NPLU_KONTROL_HANESI = addChoice(checkDigitField, QStringLiteral("KONTROL HANESİ"), storesId,
                                    {QStringLiteral("00 - Hayır"), QStringLiteral("01 - Evet")});
    // The items use the same constants that nonPluValueKindFromText compares with, so the chosen
    // text maps back to its kind. Both have item number 0, hence the text is what tells them
    // apart.
    NPLU_FMTURU = addChoice(QStringLiteral("NPLU_FMTURU"), QStringLiteral("FİYAT / MİKTAR"), storesText,
                            {QString::fromUtf16(kNonPluQuantityText), QString::fromUtf16(kNonPluPriceText)});
    NPLU_FMBOYUT = addNumber(QStringLiteral("NPLU_FMBOYUT"), QStringLiteral("FİYAT/MİKTAR UZUN."), QStringLiteral("(1 - 9)"));
    NPLU_ONDALIKBOYUT =
        addNumber(QStringLiteral("NPLU_ONDALIKBOYUT"), QStringLiteral("ONDALIK HANE KONT."), QStringLiteral("(1 - 3)"));

    btnKaydet = makeButton(PanelData, QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    btnVazgec = makeButton(PanelData, QStringLiteral("btnVazgec"), QStringLiteral("Vazgeç"));
    // Enter in any box of the panel saves; the button is hidden while browsing, so Enter does
    // nothing then.
    btnKaydet->setDefault(true);
    auto *editButtons = new QHBoxLayout;
    editButtons->addStretch();
    editButtons->addWidget(btnKaydet);
    editButtons->addWidget(btnVazgec);
    static_cast<QFormLayout *>(PanelData->layout())->addRow(editButtons);

    auto *right = new QVBoxLayout;
    right->addWidget(PanelData);
    right->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(gridNPlu, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(body);

    gridNPlu->setDataset(&m_nplu, {{barcodeKindField, QStringLiteral("Ean Tipi")},
                                   {QStringLiteral("NPLU_NO"), QStringLiteral("İşaret Kodu")},
                                   {QStringLiteral("NPLU_PLUBOYUT"), QStringLiteral("Plu Uzunluk")},
                                   {QStringLiteral("NPLU_FMBOYUT"), QStringLiteral("Fiyat / Miktar Uzn.")},
                                   {QStringLiteral("NPLU_FMTURU"), QStringLiteral("Fiyat / Miktar")},
                                   {checkDigitField, QStringLiteral("Kontrol Hanesi")},
                                   {QStringLiteral("NPLU_ONDALIKBOYUT"), QStringLiteral("Ondalık Uzunluk")},
                                   {QStringLiteral("NPLU_STATUS"), QString()}});
    const int statusColumn = gridNPlu->columnOf(QStringLiteral("NPLU_STATUS"));
    gridNPlu->setColumnHidden(statusColumn, true);
    gridNPlu->setColumnChoosable(statusColumn, false);
    gridNPlu->setEmptyText(QString::fromUtf16(kNonPluEmptyGridText));

    // During an edit the panel holds what the user has typed, and refilling it from the row would
    // lose that. Only the modes are refreshed then.
    connect(&m_nplu, &datastore::Dataset::currentChanged, this, [this] {
        if (!m_nplu.isEditing())
            showCurrentRow();
        updateModes();
    });
    connect(&m_nplu, &datastore::Dataset::rowsReset, this, [this] {
        if (!m_nplu.isEditing())
            showCurrentRow();
        updateModes();
    });
    connect(&m_nplu, &datastore::Dataset::stateChanged, this, &TNonPlu_Form::updateModes);

    connect(btnEkle, &QPushButton::clicked, this, &TNonPlu_Form::btnEkleClick);
    connect(btnDuzelt, &QPushButton::clicked, this, &TNonPlu_Form::btnDuzeltClick);
    connect(btnSil, &QPushButton::clicked, this, &TNonPlu_Form::btnSilClick);
    connect(btnKapat, &QPushButton::clicked, this, &TNonPlu_Form::btnKapatClick);
    connect(btnKaydet, &QPushButton::clicked, this, &TNonPlu_Form::btnKaydetClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TNonPlu_Form::btnVazgecClick);

    // Buttons ignore clicks while disabled, so the keys follow the same mode rules as the mouse.
    connect(gridNPlu, &ui::DataGrid::rowActivated, btnDuzelt, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_Insert), this), &QShortcut::activated, btnEkle, &QPushButton::click);
    // Only on the grid: in the panel's boxes Del deletes digits.
    auto *deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), gridNPlu);
    // The default context would react in the whole window; this one needs the focus in the grid or
    // one of its children.
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QShortcut::activated, btnSil, &QPushButton::click);

    // No signal has fired yet, so the first button states are set by hand.
    updateModes();
}

// The column name becomes the object name that ties the box to its field. Each item also carries
// its leading number as data, which definitionOnScreen reads for the check digit.
QComboBox *TNonPlu_Form::addChoice(const QString &field, const QString &caption, int tag, const QStringList &items)
{
    auto *box = new QComboBox(PanelData);
    box->setObjectName(field);
    box->setProperty("tag", tag);
    for (const QString &item : items)
        box->addItem(item, leadingNumber(item));
    // Adding the first item to an empty combo box selects it. Clearing that keeps "20" from
    // looking chosen; with no choice the prefix reads as 0 and nonPluSaveError refuses it.
    box->setCurrentIndex(-1);
    static_cast<QFormLayout *>(PanelData->layout())->addRow(caption, box);
    return box;
}

QSpinBox *TNonPlu_Form::addNumber(const QString &field, const QString &caption, const QString &hint)
{
    auto *box = new QSpinBox(PanelData);
    box->setObjectName(field);
    box->setProperty("tag", storesText);
    // The hint gives the usable lengths; anything else typed is judged by the save checks, which
    // say what is wrong instead of the box silently refusing the digits.
    box->setRange(0, 99);
    // The filter makes itself a child of the box, which deletes it.
    new SelectAllOnClick(box);
    auto *row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(new QLabel(hint, PanelData));
    row->addStretch();
    static_cast<QFormLayout *>(PanelData->layout())->addRow(caption, row);
    return box;
}

// Opens the dataset if needed and runs the window until it closes. If opening ends in SilentAbort,
// the window is not shown and the result is Rejected; other exceptions reach the caller.
int TNonPlu_Form::Giris()
{
    if (!m_nplu.isOpen()) {
        try {
            m_nplu.open();
        } catch (const datastore::SilentAbort &) {
            return Rejected;
        }
    }
    gridNPlu->setFocus();
    return exec();
}

// The dataset may have been open before this form existed, so no signal need have filled the
// panel. Each showing therefore fills it here.
void TNonPlu_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_nplu.isEditing())
        showCurrentRow();
    updateModes();
}

void TNonPlu_Form::showCurrentRow()
{
    // The reset comes first so that no value of the previous row stays when there is no current
    // one. During an edit the boxes would be emptied and not refilled, so callers check for an
    // edit or end it before calling.
    ui::FieldValueReset(PanelData);
    if (m_nplu.isOpen() && m_nplu.recNo() >= 0 && !m_nplu.isEditing())
        ui::FieldValueToScreenTransfer(PanelData, m_nplu);
}

// Everything is computed from the dataset's present state, so repeated calls do no harm. A
// negative recNo means no current row: an open but empty dataset enables btnEkle and leaves
// btnDuzelt and btnSil disabled.
void TNonPlu_Form::updateModes()
{
    const bool editing = m_nplu.isEditing();
    const bool open = m_nplu.isOpen();
    const bool hasRow = open && m_nplu.recNo() >= 0;
    btnEkle->setEnabled(!editing && open);
    btnDuzelt->setEnabled(!editing && hasRow);
    btnSil->setEnabled(!editing && hasRow);
    btnKapat->setEnabled(!editing);
    PanelData->setEnabled(editing);
    btnKaydet->setEnabled(editing);
    btnVazgec->setEnabled(editing);
    btnKaydet->setVisible(editing);
    btnVazgec->setVisible(editing);
}

NonPluDefinition TNonPlu_Form::definitionOnScreen() const
{
    NonPluDefinition d;
    // Without a choice the prefix becomes 0, which is below 20 and so fails the first save check.
    d.prefix = NPLU_NO->currentIndex() >= 0 ? NPLU_NO->currentText().toInt() : 0;
    // The lengths are passed on as typed. With 5 here and 5 for the value the sum is 10 and
    // passes; 6 and 5 make 11 and are refused.
    d.productLength = NPLU_PLUBOYUT->value();
    d.checkDigitLength = NPLU_KONTROL_HANESI->currentIndex() >= 0 ? NPLU_KONTROL_HANESI->currentData().toInt() : 0;
    d.valueKind = nonPluValueKindFromText(NPLU_FMTURU->currentText());
    d.valueLength = NPLU_FMBOYUT->value();
    d.decimals = NPLU_ONDALIKBOYUT->value();
    return d;
}

void TNonPlu_Form::btnEkleClick()
{
    // The handler is public and can be called without the button, so it repeats the button's
    // conditions.
    if (!m_nplu.isOpen() || m_nplu.isEditing())
        return;
    m_nplu.append();
    // The panel still shows the row browsed before; a new definition starts from empty boxes.
    ui::FieldValueReset(PanelData);
    // Must come before setFocus: the panel is disabled while browsing, and a disabled box cannot
    // take the focus.
    updateModes();
    NPLU_NO->setFocus();
}

void TNonPlu_Form::btnDuzeltClick()
{
    if (!m_nplu.isOpen() || m_nplu.recNo() < 0 || m_nplu.isEditing())
        return;
    // The panel already shows this row from browsing, so the boxes are not loaded again.
    m_nplu.edit();
    updateModes();
    NPLU_NO->setFocus();
}

// The message itself tells which check failed. The zero-length message covers both lengths, so the
// product length decides: with 5 and 0 the focus goes to NPLU_FMBOYUT, with 0 and 0 to
// NPLU_PLUBOYUT. The sum message also leads to NPLU_PLUBOYUT.
void TNonPlu_Form::focusFieldOf(const QString &message)
{
    if (message == QStringView(kNoPrefixMessage))
        NPLU_NO->setFocus();
    else if (message == QStringView(kZeroLengthMessage) && NPLU_PLUBOYUT->value() > 0)
        NPLU_FMBOYUT->setFocus();
    else
        NPLU_PLUBOYUT->setFocus();
}

void TNonPlu_Form::btnKaydetClick()
{
    if (!m_nplu.isEditing())
        return;
    // Checked before anything is copied, so a refused definition leaves the row's fields untouched
    // and the edit open.
    const NonPluDefinition definition = definitionOnScreen();
    const QString error = nonPluSaveError(definition);
    if (!error.isEmpty()) {
        m_prompter.errorMessage(error);
        focusFieldOf(error);
        return;
    }
    try {
        ui::ScreenToFieldValueTransfer(PanelData, m_nplu);
        // The panel has no box for the barcode kind, so the transfer cannot supply it. It has to
        // be set before post to be saved with the row.
        m_nplu.setValue(barcodeKindField, nonPluPrepareForSave(definition).barcodeKind);
        m_nplu.post();
    } catch (const datastore::SilentAbort &) {
        return; // the data module has shown why; the user may correct the row and save again
    }
    showCurrentRow();
    updateModes();
    gridNPlu->setFocus();
}

void TNonPlu_Form::btnVazgecClick()
{
    // Once the edit is cancelled, showCurrentRow can put the row's own values back over the typed
    // ones.
    if (m_nplu.isEditing())
        m_nplu.cancel();
    showCurrentRow();
    updateModes();
    gridNPlu->setFocus();
}

void TNonPlu_Form::btnSilClick()
{
    if (!m_nplu.isOpen() || m_nplu.recNo() < 0 || m_nplu.isEditing())
        return;
    if (!m_prompter.question(QString::fromUtf16(kNonPluDeleteQuestion)))
        return;
    try {
        m_nplu.remove();
    } catch (const datastore::SilentAbort &) {
    }
    // Reached after a failed delete as well, so the panel and buttons match whatever row is
    // current now.
    showCurrentRow();
    updateModes();
}

void TNonPlu_Form::btnKapatClick() { close(); }

void TNonPlu_Form::keyPressEvent(QKeyEvent *event)
{
    // Esc in the middle of an edit drops the edit, not the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_nplu.isEditing()) {
        btnVazgecClick();
        event->accept();
        return;
    }
    // QDialog handles the remaining keys: Enter clicks the default button, and Esc while browsing
    // rejects the dialog.
    QDialog::keyPressEvent(event);
}

// Accepting, rejecting and closing the visible window all end here. The dataset belongs to the
// data module and outlives the window, so an open edit is cancelled before the dialog finishes.
void TNonPlu_Form::done(int result)
{
    if (m_nplu.isEditing())
        m_nplu.cancel();
    showCurrentRow();
    updateModes();
    QDialog::done(result);
}

} // namespace zelvio::devices
