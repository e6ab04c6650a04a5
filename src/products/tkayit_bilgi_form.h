#pragma once

#include <QDialog>

class QLabel;

namespace zelvio::datastore {
class Dataset;
}

namespace zelvio::products {

// Who inserted and who last changed the current row of a query, and when: the user in upper case,
// the local date-time and the weekday. A half whose user column is empty stays blank. Esc closes.
class TKayitBilgi_Form : public QDialog {
    Q_OBJECT
public:
    explicit TKayitBilgi_Form(QWidget *parent = nullptr);

    // Shows the audit columns (SYS_EKLEYEN, SYS_ETARIH, SYS_DUZELTEN, SYS_DTARIH) of aQuery's current row.
    int Giris(datastore::Dataset &aQuery);
    // Fills the boxes without showing the window.
    void fill(datastore::Dataset &aQuery);

    QLabel *lblEkleyen = nullptr;
    QLabel *lblETarih = nullptr;
    QLabel *lblEGun = nullptr;
    QLabel *lblDuzelten = nullptr;
    QLabel *lblDTarih = nullptr;
    QLabel *lblDGun = nullptr;
};

} // namespace zelvio::products
