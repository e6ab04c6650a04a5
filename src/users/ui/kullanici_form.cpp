/*
 * Fits the general list window to user records: the constructor adds the boxes, the columns and
 * the permission button, and the overrides supply the checks, the writing and the deleting. The
 * password box takes its own path, cleared whenever a row is shown or an edit starts, required
 * before saving and handed to saveUserRow separately from the bound boxes. The administrator test
 * on the current row is shared by the button states, the delete refusal and the permission
 * button's click.
 */
#include "users/ui/kullanici_form.h"
#include "users/ui/kullanici_yetki_form.h"
#include "users/ui/password_edit.h"
#include "users/user_records.h"
#include "users/users_texts.h"

#include "datastore/dm.h"
#include "session/app_context.h"
#include "ui/data_grid.h"
#include "ui/form_binding.h"
#include "util/prompter.h"
#include "util/turkish_text.h"

#include <QAbstractItemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace zelvio::users {

namespace {
const QString userNameField = QStringLiteral("USER_NAME");
} // namespace

TKullanici_Form::TKullanici_Form(session::AppContext &context, TKullaniciYetki_Form &yetkiForm, QWidget *parent)
    : ui::ListWindow(context, *context.dm().mqKullanici, QStringLiteral("TKullanici_Form"),
                     QStringLiteral("Kullanıcı Tanımları"), parent)
    , m_yetkiForm(yetkiForm)
{
    resize(720, 420);
    // Esc closes the list even in the middle of an edit (closing drops the edit).
    setEscapeCancelsEdit(false);
    btnYetki = addToolbarButton(QStringLiteral("btnYetki"), QStringLiteral("Yetki"));
    gridKullanici = grid();
    gridKullanici->setObjectName(QStringLiteral("gridKullanici"));

    USER_NAME = addTextBox(userNameField, QStringLiteral("KULLANICI ADI"), 50);
    USER_PASSWORD = addTextBox(QStringLiteral("USER_PASSWORD"), QStringLiteral("KULLANICI PAROLA"));
    // The stored hash must never reach the screen, so this box is left out of the binding; the
    // typed password goes into the row by hand when saving.
    USER_PASSWORD->setProperty("tag", QVariant());
    maskPassword(USER_PASSWORD);
    KULLANICI_TCKIMLIK = addTextBox(QStringLiteral("KULLANICI_TCKIMLIK"), QStringLiteral("T.C. KİMLİK NO"), 11);
    KULLANICI_ADI = addTextBox(QStringLiteral("KULLANICI_ADI"), QStringLiteral("İSİM"), 50);
    KULLANICI_SOYADI = addTextBox(QStringLiteral("KULLANICI_SOYADI"), QStringLiteral("SOYİSİM"), 50);
    KULLANICI_ILCE = addTextBox(QStringLiteral("KULLANICI_ILCE"), QStringLiteral("İLÇE"), 30);
    KULLANICI_IL = addTextBox(QStringLiteral("KULLANICI_IL"), QStringLiteral("ŞEHİR"), 30);

    setColumns({{userNameField, QStringLiteral("KULLANICI ADI")},
                {QStringLiteral("KULLANICI_TCKIMLIK"), QStringLiteral("T.C. KİMLİK NO")}});
    // Column 1 is the second entry of the list above, KULLANICI_TCKIMLIK, so this index depends on
    // the order of that list. The value can still be seen in its box.
    gridKullanici->setColumnHidden(1, true);

    connect(btnYetki, &QPushButton::clicked, this, &TKullanici_Form::btnYetkiClick);
    // Called last because updateOwnModes uses btnYetki and USER_NAME, which must exist by then. A
    // virtual call made from the base constructor would not have reached this class's override.
    updateModes();
}

bool TKullanici_Form::shownRowIsAdministrator() const
{
    // hasRow() comes first so that no field is read when the list is empty.
    return hasRow() && isAdministrator(dataset().value(userNameField).toString());
}

// Without this, a password typed for one user would still be in the box when another user's row is
// shown.
void TKullanici_Form::rowShown() { USER_PASSWORD->clear(); }

// Every edit starts with a blank password, which checkBeforeSave then requires to be typed.
void TKullanici_Form::editingStarted() { USER_PASSWORD->clear(); }

void TKullanici_Form::updateOwnModes(Mode mode, bool hasRow)
{
    // While inserting, the row shown is the new one, whose empty name is nobody's.
    const bool administrator = shownRowIsAdministrator();
    // Permissions belong to a saved user, so the button is off while a row is being inserted or
    // edited, when there is no row, and on the administrator's row.
    btnYetki->setEnabled(mode == Mode::Browse && hasRow && !administrator);
    USER_NAME->setEnabled(!administrator);
}

QString TKullanici_Form::checkBeforeSave()
{
    // The trimmed name is put back in the box because writeRow takes the name from there. The
    // password is trimmed just for the test and stays in the box as typed.
    USER_NAME->setText(USER_NAME->text().trimmed());
    if (USER_NAME->text().isEmpty())
        return text::userNameEmpty();
    if (USER_PASSWORD->text().trimmed().isEmpty())
        return text::passwordEmpty();
    return {};
}

void TKullanici_Form::focusAfterRefusal(const QString &message)
{
    // The box is chosen by comparing the message text, so the two refusal texts must stay
    // different from each other. Any message other than the empty-name one leads to the password
    // box.
    if (message == text::userNameEmpty())
        USER_NAME->setFocus();
    else
        USER_PASSWORD->setFocus();
}

void TKullanici_Form::writeRow()
{
    // The bound boxes go into the row first, so saveUserRow finds the new values there. The
    // password is not among them and has to be passed as an argument.
    ui::ScreenToFieldValueTransfer(PanelData, dataset());
    saveUserRow(context().dm(), dataset(), USER_PASSWORD->text());
}

QString TKullanici_Form::deleteRefusal() const
{
    // An empty string means there is no objection to the delete.
    return shownRowIsAdministrator() ? text::administratorNotDeletable() : QString();
}

QString TKullanici_Form::deleteQuestion() const { return text::confirmDelete(); }

void TKullanici_Form::deleteRow() { deleteUserRow(context().dm(), dataset()); }

void TKullanici_Form::btnYetkiClick()
{
    // Repeats the conditions that disable the button, since this method is public and can be
    // called without a click.
    if (!hasRow() || dataset().isEditing())
        return;
    if (shownRowIsAdministrator()) {
        context().prompter().errorMessage(text::administratorNotRestrictable());
        return;
    }
    // The name comes from the row, not from the box, so it is the name the user is stored under.
    m_yetkiForm.Giris(dataset().value(userNameField).toString());
}

} // namespace zelvio::users
