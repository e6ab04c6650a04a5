#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace zelvio {
class Prompter;
}
namespace zelvio::datastore {
class Dataset;
class TDM;
} // namespace zelvio::datastore
namespace zelvio::ui {
class DataGrid;
}

namespace zelvio::users {

class TKullaniciYetki_Form;

// The user list ("Kullanıcı Tanımları"), on mqKullanici: a grid of users and a panel that edits the
// row shown. Only the administrator opens it.
class TKullanici_Form : public QDialog {
    Q_OBJECT
public:
    TKullanici_Form(datastore::TDM &dm, Prompter &prompter, TKullaniciYetki_Form &yetkiForm,
                    QWidget *parent = nullptr);

    int Giris();

    void btnEkleClick();
    void btnDuzeltClick();
    void btnSilClick();
    void btnYetkiClick();
    void btnKapatClick();
    void btnKaydetClick();
    void btnVazgecClick();

    // Panel filled from the current row, the password box always empty.
    void showCurrentRow();
    // Buttons and panel for browsing or editing, and the administrator's limits.
    void updateModes();
    bool shownRowIsAdministrator() const;

    ui::DataGrid *gridKullanici = nullptr;
    QGroupBox *PanelData = nullptr;
    QLineEdit *USER_NAME = nullptr;
    QLineEdit *USER_PASSWORD = nullptr;
    QLineEdit *KULLANICI_TCKIMLIK = nullptr;
    QLineEdit *KULLANICI_ADI = nullptr;
    QLineEdit *KULLANICI_SOYADI = nullptr;
    QLineEdit *KULLANICI_ILCE = nullptr;
    QLineEdit *KULLANICI_IL = nullptr;
    QPushButton *btnEkle = nullptr;
    QPushButton *btnDuzelt = nullptr;
    QPushButton *btnSil = nullptr;
    QPushButton *btnYetki = nullptr;
    QPushButton *btnKapat = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *btnVazgec = nullptr;

    void done(int result) override;

private:
    QLineEdit *addBox(const QString &field, const QString &caption, int maxLength);
    void returnToLoggedInUser();

    datastore::TDM &m_dm;
    datastore::Dataset &m_users;
    Prompter &m_prompter;
    TKullaniciYetki_Form &m_yetkiForm;
};

} // namespace zelvio::users
