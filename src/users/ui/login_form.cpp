/*
 * Builds the login window and drives a login attempt. Showing it fills in the remembered name and
 * puts the focus where typing goes on; btnTamam hands both boxes to m_check, and the result
 * decides whether the dialog is accepted, rejected or stays open for another try. A success puts
 * the user into the session before the dialog closes, so a caller that sees it accepted finds the
 * session ready. The two icon buttons work apart from the login and go through
 * m_context.programs().
 */
#include "users/ui/login_form.h"
#include "users/ui/password_edit.h"
#include "users/ui/user_name_edit.h"
#include "users/users_texts.h"

#include "platform/login_name_store.h"
#include "platform/program_runner.h"
#include "platform/qt_program_runner.h"
#include "session/app_context.h"
#include "session/run_command.h"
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

TLogin_Form::TLogin_Form(session::AppContext &context, platform::LoginNameStore &names, QWidget *parent)
    : QDialog(parent), m_context(context), m_check(context.dm(), context.prompter()), m_names(names)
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
    // Enter pressed in either box triggers this button.
    btnTamam->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    // Push buttons in a QDialog are auto-default and take Enter while focused; with this off,
    // Enter still goes to btnTamam when btnVazgec has the focus.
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

    // Each call links one pair, so the calls follow the chain from the name box to btnVazgec.
    setTabOrder(Kullanici, parola);
    setTabOrder(parola, btnTamam);
    setTabOrder(btnTamam, btnVazgec);

    connect(btnTamam, &QPushButton::clicked, this, &TLogin_Form::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TLogin_Form::btnVazgecClick);
    connect(UzakYardim, &QToolButton::clicked, this, &TLogin_Form::UzakYardimClick);
    connect(Logo, &QToolButton::clicked, this, &TLogin_Form::LogoClick);
}

// Reads the box, not the session, so before a login it gives whatever name is typed there so far.
QString TLogin_Form::userName() const { return LoginCheck::normalisedName(Kullanici->text()); }

void TLogin_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A name already in the box is kept, so showing the window again does not replace it. The
    // focus is chosen after the fill-in: with a name present only the password is left to type.
    if (Kullanici->text().isEmpty())
        Kullanici->setText(LoginCheck::normalisedName(m_names.lastLoginName()));
    if (Kullanici->text().isEmpty())
        Kullanici->setFocus();
    else
        parola->setFocus();
    if (m_touchKeyboard)
        Q_EMIT touchKeyboardRequested();
}

void TLogin_Form::btnTamamClick()
{
    // The trimmed text goes back into the boxes, so the name checked here is also the one
    // remembered below. setText does not emit textEdited, so UserNameEdit::upperCaseAll does not
    // run for it.
    Kullanici->setText(Kullanici->text().trimmed());
    parola->setText(parola->text().trimmed());
    bool ok = false;
    if (!session::runCommand(m_context, [&] { ok = m_check.tryLogin(Kullanici->text(), parola->text()); }))
        return; // the user has been told; another try is possible
    if (ok) {
        m_context.session().setUser(m_check.user());
        // Reached only after a successful login, so a mistyped name is not offered the next time.
        m_names.setLastLoginName(Kullanici->text());
        accept();
        return;
    }
    // Running out of tries ends the dialog just as a cancel does: exec() returns Rejected for
    // both.
    if (m_check.exhausted()) {
        reject();
        return;
    }
    // With the old text selected, the next typed character replaces the whole password.
    parola->setFocus();
    parola->selectAll();
}

void TLogin_Form::btnVazgecClick() { reject(); }

QString TLogin_Form::remoteHelpProgram() const { return m_context.programFile(QStringLiteral("UzakYardim.exe")); }

void TLogin_Form::UzakYardimClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_context.programs().startDetached(remoteHelpProgram(), {}, m_context.programDir());
    QApplication::restoreOverrideCursor();
}

QString TLogin_Form::supportAddress() const
{
    const QString setting = util::load_inifile(m_context.programFile(QStringLiteral("Parametreler.ini")),
                                               QStringLiteral("Destek"), QStringLiteral("WebAdresi"), QString());
    // "-1" in the ini file counts as no address, like a missing key.
    if (setting == QLatin1String("-1"))
        return {};
    return platform::QtProgramRunner::webAddress(setting).toString();
}

void TLogin_Form::LogoClick()
{
    const QString address = supportAddress();
    if (!address.isEmpty())
        m_context.programs().openUrl(QUrl(address));
}

} // namespace zelvio::users
