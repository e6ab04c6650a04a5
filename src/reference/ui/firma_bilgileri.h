#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zelvio::session {
class AppContext;
}

namespace zelvio::reference {

// The shop's own data ("FİRMA BİLGİLERİ"), the one row of firma_bilgileri through mqFirma. The boxes
// live for the whole run and are what the receipt, the pole display and the labels print: the
// start-up fills them once (ResetForm), "&Tamam" saves them, and "Vazgeç" or closing puts the stored
// values back, so nothing unsaved is ever printed.
class TFirma_Bilgileri : public QDialog {
    Q_OBJECT
public:
    explicit TFirma_Bilgileri(session::AppContext &context, QWidget *parent = nullptr);

    // Puts the row into editing and shows the window modally.
    int Giris();
    // Fills the boxes from the stored row (empties them when there is none).
    void ResetForm();

    void btnTamamClick();
    void btnVazgecClick();
    void done(int result) override;

    QLineEdit *FIRMA_ADI = nullptr;
    QLineEdit *ADRES = nullptr;
    QLineEdit *SEMT = nullptr;
    QLineEdit *SEHIR = nullptr;
    QLineEdit *VDAIRE = nullptr;
    QLineEdit *VNO = nullptr;
    QLineEdit *TELEFON = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnVazgec = nullptr;

private:
    QLineEdit *addBox(const QString &field, const QString &caption, int maxLength);
    void cancelEdit();

    session::AppContext &m_context;
    QWidget *m_panel = nullptr;
};

} // namespace zelvio::reference
