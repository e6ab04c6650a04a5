#pragma once

#include "users/login_check.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zelvio::platform {
class LoginNameStore;
}
namespace zelvio::session {
class AppContext;
}

namespace zelvio::users {

class UserNameEdit;

// The login window. Accepted: the user is logged in and the session holds the user.
// Rejected: cancelled, or the failures of this run ran out (after the exit routine).
class TLogin_Form : public QDialog {
    Q_OBJECT
public:
    // `names` remembers the last login name; it must outlive the window.
    TLogin_Form(session::AppContext &context, platform::LoginNameStore &names, QWidget *parent = nullptr);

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
    session::AppContext &m_context;
    LoginCheck m_check;
    platform::LoginNameStore &m_names;
    bool m_touchKeyboard = false;
};

} // namespace zelvio::users
