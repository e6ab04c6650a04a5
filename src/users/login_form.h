#pragma once

#include "users/login_check.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zelvio {
class Prompter;
}
namespace zelvio::datastore {
class TDM;
}
namespace zelvio::platform {
class LoginNameStore;
class ProgramRunner;
} // namespace zelvio::platform

namespace zelvio::users {

class UserNameEdit;

// The login window. Accepted: the user is logged in and mqKullanici stands on the user's row.
// Rejected: cancelled, or the failures of this run ran out (after the exit routine).
class TLogin_Form : public QDialog {
    Q_OBJECT
public:
    TLogin_Form(datastore::TDM &dm, Prompter &prompter, platform::LoginNameStore &names,
                platform::ProgramRunner &runner, const QString &programDir, QWidget *parent = nullptr);

    int Giris() { return exec(); }

    // The logged-in user for the whole run: the name as the box shows it (trimmed, upper case).
    QString userName() const;
    LoginCheck &check() { return m_check; }

    // With the on-screen keyboard setting on, showing the window asks for the touch keyboard.
    void setTouchKeyboard(bool on) { m_touchKeyboard = on; }

    // The remote-help program, started from the program folder without waiting for it.
    QString remoteHelpProgram() const;
    // The vendor's web page behind the logo: Parametreler.ini, [Destek] WebAdresi; empty (nothing
    // opens) when unset or not a web address.
    QString supportAddress() const;

    void btnTamamClick();
    void btnVazgecClick();
    void UzakYardimClick();
    void LogoClick();

    QGroupBox *Panel = nullptr;
    UserNameEdit *Kullanici = nullptr;
    QLineEdit *parola = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnVazgec = nullptr;
    QToolButton *UzakYardim = nullptr;
    QToolButton *Logo = nullptr;

Q_SIGNALS:
    void touchKeyboardRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    LoginCheck m_check;
    platform::LoginNameStore &m_names;
    platform::ProgramRunner &m_runner;
    QString m_dir;
    bool m_touchKeyboard = false;
};

} // namespace zelvio::users
