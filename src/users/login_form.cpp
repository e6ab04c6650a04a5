/*
 * Builds the login window and runs one login attempt per press of btnTamam: the two boxes go to
 * LoginCheck, and its answer decides whether the window closes accepted, closes rejected or stays
 * open. The LoginCheck is a member, so showing the same window object again goes on with the same
 * failure count. The name store supplies the name when the window appears with an empty box and
 * receives it back after a successful login. The two icons use the program folder: one starts the
 * help program from it, the other reads a web address from the ini file there.
 */
#include "users/login_form.h"
#include "users/password_edit.h"
#include "users/user_name_edit.h"
#include "users/users_texts.h"

#include "datastore/errors.h"
#include "platform/login_name_store.h"
#include "platform/program_runner.h"
#include "platform/qt_program_runner.h"
#include "util/inifile.h"
#include "util/version.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvio::users {

TLogin_Form::TLogin_Form(datastore::TDM &dm, Prompter &prompter, platform::LoginNameStore &names,
                         platform::ProgramRunner &runner, const QString &programDir, QWidget *parent)
    : QDialog(parent), m_check(dm, prompter), m_names(names), m_runner(runner), m_dir(programDir)
{
    setObjectName(QStringLiteral("TLogin_Form"));
    setWindowTitle(QStringLiteral("Zelvio v") + util::GetVersion());
    setModal(true);

    Panel = new QGroupBox(QStringLiteral("Oturum Açın"), this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Kullanici = new UserNameEdit(Panel);
    Kullanici->setObjectName(QStringLiteral("Kullanici"));
    Kullanici->setMaxLength(50);
    parola = new QLineEdit(Panel);
    parola->setObjectName(QStringLiteral("parola"));
    maskPassword(parola);

    auto *form = new QFormLayout(Panel);
    auto *nameLabel = new QLabel(QStringLiteral("Kullanıcı Adı"), Panel);
    nameLabel->setBuddy(Kullanici);
    auto *passwordLabel = new QLabel(QStringLiteral("Kullanıcı Parolası"), Panel);
    passwordLabel->setBuddy(parola);
    form->addRow(nameLabel, Kullanici);
    form->addRow(passwordLabel, parola);

    btnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    // With btnTamam as the default button, Enter in either box tries the login. Auto-default is
    // switched off for btnVazgec below, otherwise it would take over the default role whenever it
    // had the focus and Enter would cancel.
    btnTamam->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    btnVazgec->setAutoDefault(false);

    UzakYardim = new QToolButton(this);
    UzakYardim->setObjectName(QStringLiteral("UzakYardim"));
    UzakYardim->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    UzakYardim->setToolTip(QStringLiteral("Uzak Yardım"));
    UzakYardim->setAutoRaise(true);
    Logo = new QToolButton(this);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setText(QStringLiteral("Velkotek"));
    Logo->setAutoRaise(true);
    // The icons are mouse helpers; Tab goes between the boxes and the buttons.
    UzakYardim->setFocusPolicy(Qt::NoFocus);
    Logo->setFocusPolicy(Qt::NoFocus);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(UzakYardim);
    buttons->addWidget(Logo);
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel);
    layout->addLayout(buttons);

    // Each call puts its second widget right after its first in the focus chain, so the pairs have
    // to be given from first to last.
    setTabOrder(Kullanici, parola);
    setTabOrder(parola, btnTamam);
    setTabOrder(btnTamam, btnVazgec);

    connect(btnTamam, &QPushButton::clicked, this, &TLogin_Form::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TLogin_Form::btnVazgecClick);
    connect(UzakYardim, &QToolButton::clicked, this, &TLogin_Form::UzakYardimClick);
    connect(Logo, &QToolButton::clicked, this, &TLogin_Form::LogoClick);
}

// Read from the box, not from the check, so the answer follows whatever the box holds at the
// moment of the call.
QString TLogin_Form::userName() const { return LoginCheck::normalisedName(Kullanici->text()); }

void TLogin_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filled in only when the box is empty, so a name still there from an earlier showing is kept.
    // The second test below looks at the box after this step: with a remembered name the focus
    // goes straight to the password, without one it goes to the name.
    if (Kullanici->text().isEmpty())
        Kullanici->setText(LoginCheck::normalisedName(m_names.lastLoginName()));
    if (Kullanici->text().isEmpty())
        Kullanici->setFocus();
    else
        parola->setFocus();
    if (m_touchKeyboard)
        Q_EMIT touchKeyboardRequested();
}

// One attempt with four ways out: a database error leaves the window open, a success accepts it, a
// used-up count rejects it, and an ordinary failure returns the user to the password box.
void TLogin_Form::btnTamamClick()
{
    // The trimmed texts are written back to the boxes, so what the user sees is what is checked,
    // and the name remembered after a success carries no stray spaces.
    Kullanici->setText(Kullanici->text().trimmed());
    parola->setText(parola->text().trimmed());
    bool ok = false;
    try {
        ok = m_check.tryLogin(Kullanici->text(), parola->text());
    } catch (const datastore::SilentAbort &) {
        return; // shown by the data module; the user may try again
    }
    if (ok) {
        // Stored only after a success, so a mistyped name is not offered at the next start. It has
        // to come before accept() returns control to the caller of exec().
        m_names.setLastLoginName(Kullanici->text());
        accept();
        return;
    }
    // With allowedFailures at 2, a count of 1 or 2 leaves the window open and a count of 3 closes
    // it. The message has been shown by tryLogin, so nothing is reported here.
    if (m_check.exhausted()) {
        reject();
        return;
    }
    parola->setFocus();
    // The refused password stays but is selected, so the next key typed replaces it.
    parola->selectAll();
}

void TLogin_Form::btnVazgecClick() { reject(); }

QString TLogin_Form::remoteHelpProgram() const { return QDir(m_dir).filePath(QStringLiteral("UzakYardim.exe")); }

void TLogin_Form::UzakYardimClick()
{
    // Override cursors form a stack in Qt, so this call needs exactly one matching restore, made
    // after the start request returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_runner.startDetached(remoteHelpProgram(), {}, m_dir);
    QApplication::restoreOverrideCursor();
}

QString TLogin_Form::supportAddress() const
{
    const QString setting = util::load_inifile(QDir(m_dir).filePath(QStringLiteral("Parametreler.ini")),
                                               QStringLiteral("Destek"), QStringLiteral("WebAdresi"), QString());
    // A setting of -1 means no page: the empty result makes LogoClick do nothing, and the value is
    // not passed on to webAddress().
    if (setting == QLatin1String("-1"))
        return {};
    return platform::QtProgramRunner::webAddress(setting).toString();
}

void TLogin_Form::LogoClick()
{
    const QString address = supportAddress();
    if (!address.isEmpty())
        m_runner.openUrl(QUrl(address));
}

} // namespace zelvio::users
