#pragma once

#include "ui/list_window.h"

class QLineEdit;
class QPushButton;

namespace zelvio::ui {
class DataGrid;
}

namespace zelvio::users {

class TKullaniciYetki_Form;

// The user list ("Kullanıcı Tanımları"), on mqKullanici: a list window of users. Its own rules: the
// password is never shown and must be typed again for every save, the administrator's row keeps its
// name and can be neither deleted nor restricted, and "Yetki" opens the permission editor for the
// user shown. Only the administrator opens this window.
class TKullanici_Form : public ui::ListWindow {
    Q_OBJECT
public:
    TKullanici_Form(session::AppContext &context, TKullaniciYetki_Form &yetkiForm, QWidget *parent = nullptr);

    void btnYetkiClick();
    bool shownRowIsAdministrator() const;

    ui::DataGrid *gridKullanici = nullptr;
    QLineEdit *USER_NAME = nullptr;
    QLineEdit *USER_PASSWORD = nullptr;
    QLineEdit *KULLANICI_TCKIMLIK = nullptr;
    QLineEdit *KULLANICI_ADI = nullptr;
    QLineEdit *KULLANICI_SOYADI = nullptr;
    QLineEdit *KULLANICI_ILCE = nullptr;
    QLineEdit *KULLANICI_IL = nullptr;
    QPushButton *btnYetki = nullptr;

protected:
    QString checkBeforeSave() override;
    void focusAfterRefusal(const QString &message) override;
    void writeRow() override;
    QString deleteRefusal() const override;
    QString deleteQuestion() const override;
    void deleteRow() override;
    void rowShown() override;
    void editingStarted() override;
    void updateOwnModes(Mode mode, bool hasRow) override;

private:
    TKullaniciYetki_Form &m_yetkiForm;
};

} // namespace zelvio::users
