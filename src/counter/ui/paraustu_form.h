#pragma once

#include "util/fixed_point.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::counter {

// "Para Üstü": asks the amount received and the salesperson before a sale is recorded, and shows the
// change. However it is closed (Enter anywhere, the touch keyboard's Enter, Esc or the close box) the
// sale is recorded: it cannot cancel the sale. What was typed stays until the counter resets it, so a
// sale whose recording failed keeps its values for the next try.
class TparaustuForm : public QDialog {
    Q_OBJECT
public:
    explicit TparaustuForm(datastore::Connection &connection, QWidget *parent = nullptr);

    // Fills the salespeople in use (the first one chosen; one empty entry when there is none), shows
    // the change for `grandTotal` and waits until the window is closed.
    void Giris(util::Money grandTotal);
    // Fills the salespeople list as the window does when it opens.
    void loadSalespeople();

    // The received amount changed, or the total: writes the change into eParaUstu.
    void ParaUstuHesapla();
    void setGrandTotal(util::Money total);
    // A new sale: nothing received, no change.
    void reset();

    util::Money received() const;
    util::Money change() const { return m_change; }
    // The chosen salesperson's name as listed (empty when none).
    QString salesperson() const;

    QComboBox *cPlasiyer = nullptr;
    QLineEdit *eAlinanPara = nullptr;
    QLineEdit *eParaUstu = nullptr;
    QWidget *touchKeyboard = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildKeyboard();

    datastore::Connection &m_connection;
    util::Money m_total;
    util::Money m_change;
};

} // namespace zelvio::counter
