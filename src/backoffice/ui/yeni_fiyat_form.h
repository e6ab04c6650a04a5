#pragma once

#include "backoffice/price_update.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zelvio::session {
class AppContext;
}

namespace zelvio::backoffice {

// The change dialog "YENİ FİYAT": a whole percentage and an amount for a raise ("zam") or a reduction
// ("indirim"). "Tamam" reads both boxes and, when one cannot be taken, says why and puts the cursor
// in it; the dialog closes only on a change that can be applied (at least one of the two above 0).
// Enter confirms, Esc cancels.
class TYeniFiyat_Form : public QDialog {
    Q_OBJECT
public:
    explicit TYeniFiyat_Form(session::AppContext &context, QWidget *parent = nullptr);

    // "zam" or "indirim": titles and sign for that kind, both boxes empty; shows the dialog modally.
    // True when the user confirmed; change() then holds what was typed.
    bool Giris(const QString &kind);
    const PriceChange &change() const { return m_change; }

    void btnTamamClick();

    QTabWidget *pcSayfa = nullptr;
    QGroupBox *pnlOran = nullptr;
    QGroupBox *pnlTutar = nullptr;
    QLabel *lblOran = nullptr;
    QLabel *lblTutar = nullptr;
    QLineEdit *ORAN = nullptr;
    QLineEdit *TUTAR = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnVazgec = nullptr;

private:
    void refuse(QLineEdit *box, const QString &message);
    void showPercentGrouped();

    session::AppContext &m_context;
    PriceChange m_change;
};

} // namespace zelvio::backoffice
