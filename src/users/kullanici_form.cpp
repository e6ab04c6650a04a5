/*
 * Browses and edits the user rows of a shared dataset in a modal dialog, with a grid to pick the
 * row and a panel to show or change it. Giris() opens the dataset if needed and runs the dialog;
 * from then on the dataset's signals refill the panel and set the buttons. Adding or changing a
 * row puts the dataset into editing, and saving or cancelling ends that; updateModes() works out
 * what is enabled from this state alone and the row shown. Closing passes through done(), which
 * drops an unfinished edit and puts the dataset back on the logged-in user's row.
 */
#include "users/kullanici_form.h"
#include "users/kullanici_yetki_form.h"
#include "users/password_edit.h"
#include "users/user_records.h"
#include "users/users_texts.h"

#include "datastore/dm.h"
#include "datastore/errors.h"
#include "ui/data_grid.h"
#include "ui/form_binding.h"
#include "util/prompter.h"
#include "util/turkish_text.h"

#include <QAbstractItemModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvio::users {

namespace {
// Serves as the dataset column's name and, through addBox(), as the object name of its box.
const QString userNameField = QStringLiteral("USER_NAME");

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a panel box could
    // then press one of them.
    b->setAutoDefault(false);
    return b;
}
} // namespace

// The data module, its mqKullanici dataset, the prompter and the permission form are kept by
// reference, so they must outlive this dialog.
TKullanici_Form::TKullanici_Form(datastore::TDM &dm, Prompter &prompter, TKullaniciYetki_Form &yetkiForm,
                                 QWidget *parent)
    : QDialog(parent), m_dm(dm), m_users(*dm.mqKullanici), m_prompter(prompter), m_yetkiForm(yetkiForm)
{
    setObjectName(QStringLiteral("TKullanici_Form"));
    setWindowTitle(QStringLiteral("Kullanıcı Tanımları"));
    setModal(true);
    resize(720, 420);

    btnEkle = makeButton(this, QStringLiteral("btnEkle"), QStringLiteral("Ekle"));
    btnDuzelt = makeButton(this, QStringLiteral("btnDuzelt"), QStringLiteral("Düzelt"));
    btnSil = makeButton(this, QStringLiteral("btnSil"), QStringLiteral("Sil"));
    btnYetki = makeButton(this, QStringLiteral("btnYetki"), QStringLiteral("Yetki"));
    btnKapat = makeButton(this, QStringLiteral("btnKapat"), QStringLiteral("Kapat"));
    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {btnEkle, btnDuzelt, btnSil, btnYetki, btnKapat})
        toolbar->addWidget(b);
    toolbar->addStretch();

    gridKullanici = new ui::DataGrid(this);
    gridKullanici->setObjectName(QStringLiteral("gridKullanici"));

    PanelData = new QGroupBox(this);
    PanelData->setObjectName(QStringLiteral("PanelData"));
    // Must exist before the first addBox() call, which adds its row to this layout.
    new QFormLayout(PanelData);
    USER_NAME = addBox(userNameField, QStringLiteral("KULLANICI ADI"), 50);
    USER_PASSWORD = addBox(QStringLiteral("USER_PASSWORD"), QStringLiteral("KULLANICI PAROLA"), 0);
    // The stored hash must never reach the screen, so this box is left out of the binding; the
    // typed password goes into the row by hand when saving.
    USER_PASSWORD->setProperty("tag", QVariant());
    maskPassword(USER_PASSWORD);
    KULLANICI_TCKIMLIK = addBox(QStringLiteral("KULLANICI_TCKIMLIK"), QStringLiteral("T.C. KİMLİK NO"), 11);
    KULLANICI_ADI = addBox(QStringLiteral("KULLANICI_ADI"), QStringLiteral("İSİM"), 50);
    KULLANICI_SOYADI = addBox(QStringLiteral("KULLANICI_SOYADI"), QStringLiteral("SOYİSİM"), 50);
    KULLANICI_ILCE = addBox(QStringLiteral("KULLANICI_ILCE"), QStringLiteral("İLÇE"), 30);
    KULLANICI_IL = addBox(QStringLiteral("KULLANICI_IL"), QStringLiteral("ŞEHİR"), 30);

    btnKaydet = makeButton(this, QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    btnVazgec = makeButton(this, QStringLiteral("btnVazgec"), QStringLiteral("Vazgeç"));
    auto *editButtons = new QHBoxLayout;
    editButtons->addStretch();
    editButtons->addWidget(btnKaydet);
    editButtons->addWidget(btnVazgec);

    auto *right = new QVBoxLayout;
    right->addWidget(PanelData);
    right->addLayout(editButtons);
    right->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(gridKullanici, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(body);

    gridKullanici->setDataset(&m_users, {{userNameField, QStringLiteral("KULLANICI ADI")},
                                         {QStringLiteral("KULLANICI_TCKIMLIK"), QStringLiteral("T.C. KİMLİK NO")}});
    // Columns count from 0, so this hides KULLANICI_TCKIMLIK; the panel still shows it.
    gridKullanici->setColumnHidden(1, true);

    // During editing the panel holds what the user has typed, and showCurrentRow() would blank it,
    // so only the buttons are brought up to date.
    connect(&m_users, &datastore::Dataset::currentChanged, this, [this] {
        if (!m_users.isEditing())
            showCurrentRow();
        updateModes();
    });
    connect(&m_users, &datastore::Dataset::rowsReset, this, [this] {
        showCurrentRow();
        updateModes();
    });
    connect(&m_users, &datastore::Dataset::stateChanged, this, &TKullanici_Form::updateModes);

    connect(btnEkle, &QPushButton::clicked, this, &TKullanici_Form::btnEkleClick);
    connect(btnDuzelt, &QPushButton::clicked, this, &TKullanici_Form::btnDuzeltClick);
    connect(btnSil, &QPushButton::clicked, this, &TKullanici_Form::btnSilClick);
    connect(btnYetki, &QPushButton::clicked, this, &TKullanici_Form::btnYetkiClick);
    connect(btnKapat, &QPushButton::clicked, this, &TKullanici_Form::btnKapatClick);
    connect(btnKaydet, &QPushButton::clicked, this, &TKullanici_Form::btnKaydetClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TKullanici_Form::btnVazgecClick);

    updateModes();
}

// The boxes appear in the order of the calls. The tag marks a box for the form binding, and a
// `maxLength` of 0 leaves QLineEdit's own limit in place. The cast is unchecked, so PanelData's
// layout has to be a QFormLayout.
QLineEdit *TKullanici_Form::addBox(const QString &field, const QString &caption, int maxLength)
{
    auto *box = new QLineEdit(PanelData);
    box->setObjectName(field);
    box->setProperty("tag", 10);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    static_cast<QFormLayout *>(PanelData->layout())->addRow(caption, box);
    return box;
}

// Returns Rejected without showing the dialog when opening is aborted, otherwise the result of
// exec(). A dataset that is already open may send no signal here, so the panel and buttons are
// refreshed by hand.
int TKullanici_Form::Giris()
{
    if (!m_users.isOpen()) {
        try {
            m_users.open();
        } catch (const datastore::SilentAbort &) {
            return Rejected;
        }
    }
    showCurrentRow();
    updateModes();
    gridKullanici->setFocus();
    return exec();
}

bool TKullanici_Form::shownRowIsAdministrator() const
{
    return m_users.isOpen() && m_users.recNo() >= 0 && isAdministrator(m_users.value(userNameField).toString());
}

void TKullanici_Form::showCurrentRow()
{
    // Blanking first means nothing of the previous row stays visible when there is no row to show.
    ui::FieldValueReset(PanelData);
    if (m_users.isOpen() && m_users.recNo() >= 0 && !m_users.isEditing())
        ui::FieldValueToScreenTransfer(PanelData, m_users);
    USER_PASSWORD->clear();
}

// On the administrator's row, browsing leaves btnSil enabled but not btnYetki; btnSilClick()
// refuses that row with a message. While editing, only the panel and its save and cancel buttons
// are usable.
void TKullanici_Form::updateModes()
{
    const bool editing = m_users.isEditing();
    const bool hasRow = m_users.isOpen() && m_users.recNo() >= 0;
    // While inserting, the row shown is the new one, whose empty name is nobody's.
    const bool administrator = shownRowIsAdministrator();
    btnEkle->setEnabled(!editing);
    btnDuzelt->setEnabled(!editing && hasRow);
    btnSil->setEnabled(!editing && hasRow);
    btnKapat->setEnabled(!editing);
    btnYetki->setEnabled(!editing && hasRow && !administrator);
    PanelData->setEnabled(editing);
    btnKaydet->setVisible(editing);
    btnVazgec->setVisible(editing);
    // The administrator is recognised by name alone, so renaming that row would end its special
    // standing. The box stays disabled even while the panel is enabled.
    USER_NAME->setEnabled(!administrator);
}

void TKullanici_Form::btnEkleClick()
{
    if (!m_users.isOpen())
        return;
    m_users.append();
    ui::FieldValueReset(PanelData);
    USER_PASSWORD->clear();
    // The panel has to be enabled before setFocus(), which has no effect on a disabled box.
    updateModes();
    USER_NAME->setFocus();
}

void TKullanici_Form::btnDuzeltClick()
{
    if (!m_users.isOpen() || m_users.recNo() < 0)
        return;
    m_users.edit();
    // The box starts empty and btnKaydetClick() refuses an empty password, so one must be typed at
    // every edit, even if only the town changes.
    USER_PASSWORD->clear();
    updateModes();
    // On the administrator's row the name box is disabled, so typing starts at the password.
    if (USER_NAME->isEnabled())
        USER_NAME->setFocus();
    else
        USER_PASSWORD->setFocus();
}

void TKullanici_Form::btnKaydetClick()
{
    if (!m_users.isEditing())
        return;
    // The trimmed name is put back into the box because the transfer below reads it from there: "
    // ali " is saved as "ali".
    USER_NAME->setText(USER_NAME->text().trimmed());
    if (USER_NAME->text().isEmpty()) {
        m_prompter.errorMessage(text::userNameEmpty());
        USER_NAME->setFocus();
        return;
    }
    // A password of blanks alone counts as empty; any other is handed to saveUserRow() as typed.
    if (USER_PASSWORD->text().trimmed().isEmpty()) {
        m_prompter.errorMessage(text::passwordEmpty());
        USER_PASSWORD->setFocus();
        return;
    }
    try {
        // The bound boxes fill the row first. The password box is not among them, so its text is
        // passed to saveUserRow() separately.
        ui::ScreenToFieldValueTransfer(PanelData, m_users);
        saveUserRow(m_dm, m_users, USER_PASSWORD->text());
    } catch (const datastore::SilentAbort &) {
        return; // the message has been shown; the row stays in editing
    }
    // Also wipes the typed password from the screen.
    showCurrentRow();
    updateModes();
    gridKullanici->setFocus();
}

void TKullanici_Form::btnVazgecClick()
{
    // Cancelling comes first, because showCurrentRow() fills in no values while the dataset is
    // editing.
    if (m_users.isEditing())
        m_users.cancel();
    showCurrentRow();
    updateModes();
    gridKullanici->setFocus();
}

void TKullanici_Form::btnSilClick()
{
    // The button is disabled in these states, but the method is public and can be called without
    // it.
    if (!m_users.isOpen() || m_users.recNo() < 0 || m_users.isEditing())
        return;
    if (shownRowIsAdministrator()) {
        m_prompter.errorMessage(text::administratorNotDeletable());
        return;
    }
    if (!m_prompter.question(text::confirmDelete()))
        return;
    // An abort is swallowed so that the panel and buttons are refreshed whether or not the row was
    // deleted.
    try {
        deleteUserRow(m_dm, m_users);
    } catch (const datastore::SilentAbort &) {
    }
    showCurrentRow();
    updateModes();
}

void TKullanici_Form::btnYetkiClick()
{
    if (!m_users.isOpen() || m_users.recNo() < 0 || m_users.isEditing())
        return;
    if (shownRowIsAdministrator()) {
        m_prompter.errorMessage(text::administratorNotRestrictable());
        return;
    }
    // Nothing is passed on: the editor loads its tree for the current mqKullanici row, which is
    // the one shown here.
    m_yetkiForm.Giris();
}

void TKullanici_Form::btnKapatClick() { close(); }

// QDialog brings the close button, Escape and the window frame here alike. The edit is cancelled
// before the dataset moves to another row, and the panel is refilled after the move so that it
// matches the new row.
void TKullanici_Form::done(int result)
{
    if (m_users.isEditing())
        m_users.cancel();
    returnToLoggedInUser();
    showCurrentRow();
    updateModes();
    QDialog::done(result);
}

void TKullanici_Form::returnToLoggedInUser()
{
    // Saves elsewhere stamp their audit columns with the user on mqKullanici's current row, which
    // browsing this list has moved; it goes back to the one who is logged in.
    const QString login = util::UpperCaseEx(m_yetkiForm.store().loginUserName().trimmed());
    // Without a recorded login name there is no row to look for, so the current one stays.
    if (login.isEmpty() || !m_users.isOpen())
        return;
    const int column = m_users.fieldIndex(userNameField);
    // Both names are compared trimmed and in capitals, so " ahmet" finds "AHMET". The first match
    // wins; with none, the dataset does not move.
    for (int row = 0; row < m_users.recordCount(); ++row) {
        if (util::UpperCaseEx(m_users.value(row, column).toString().trimmed()) == login) {
            m_users.moveTo(row);
            return;
        }
    }
}

} // namespace zelvio::users
