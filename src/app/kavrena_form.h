#pragma once

#include "app/main_window_panels.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class QDoubleSpinBox;

namespace zelvio::app {

// The counter: the program's main window. It owns the screen areas; the sale logic is wired in by
// the counter, the toolbar's commands and menus come from the command registry, and the start-up
// sequence runs from a one-shot timer once the windows it needs exist.
class TKavrena_Form : public QMainWindow, public MainWindowPanels {
    Q_OBJECT
public:
    explicit TKavrena_Form(QWidget *parent = nullptr);
    ~TKavrena_Form() override;

    // Toolbar: the command registry puts its buttons before `toolbarCommandsEnd`; the logo stays at
    // the right edge.
    QToolBar *AnaToolbar = nullptr;
    QAction *toolbarCommandsEnd = nullptr;
    QLabel *Image2Pan = nullptr;

    // Status bar
    QLabel *fRzStatusUser = nullptr;
    QLabel *fKeyState = nullptr;
    QLabel *StatusPanel = nullptr;
    QLabel *fClock = nullptr;

    // Left panel
    QFrame *LeftPanel = nullptr;
    QLabel *eGToplam = nullptr;          // "Genel Toplam :" value
    QLabel *eIndirim = nullptr;          // "İndirimler :" value
    QLabel *kTopLabel = nullptr;         // the big total
    static constexpr int kTopLabelPointSize = 40; // its font, shrunk only when a total does not fit
    QLabel *AciklamaLabel = nullptr;     // product name of the last line touched
    QLabel *adetLabel = nullptr;         // its quantity and unit
    QLabel *bFiyatLabel = nullptr;       // amount of the last addition
    QLabel *lUsd = nullptr;
    QLabel *lEuro = nullptr;
    QLabel *lSterlin = nullptr;
    QFrame *panOdeme = nullptr;          // the cash and card buttons
    QPushButton *btnNakit = nullptr;
    QPushButton *btnKK = nullptr;
    QPushButton *btnBelgesiz = nullptr;
    QPushButton *btnBilgiFisi = nullptr;
    QPushButton *btnSatisIptal = nullptr;
    QPushButton *btnSatisIade = nullptr;
    QFrame *TeraziPanel = nullptr;
    QLabel *TeraziValue = nullptr;       // scale reading as text, read by the barcode entry
    QLineEdit *eBarkod = nullptr;
    QToolButton *btnUrunAra = nullptr;   // "....": product search; the chosen product's code is entered
    QToolButton *cxButton1 = nullptr;    // the total on the customer display (F9), while it is in use
    QFrame *PanIskonto = nullptr;
    QDoubleSpinBox *sIskonto = nullptr;
    QDoubleSpinBox *sIskontoOran = nullptr;
    QFrame *panResim = nullptr;
    static constexpr int kPhotoSize = 96; // the photo strip's pictures, square
    QListWidget *UrunResim = nullptr;    // the product's photos, a strip of small pictures
    QFrame *NumPanel = nullptr;

    // Centre and right
    QSplitter *cxSplitter2 = nullptr;
    QTableView *Sepet = nullptr;
    QScrollArea *hScrollBox = nullptr;

    // Receipt-choice pop-up ("BELGESİZ [F12]", "BİLGİ FİŞİ [F11]"), hidden until a payment asks for
    // it. Its hint carries the payment text of the sale and keeps the last one for the whole run.
    QFrame *panBaski = nullptr;
    // Shows the receipt choice under `payButton` (left edges aligned, just below the payment buttons).
    void showReceiptChoice(QWidget *payButton);

    // What the settings change on this screen.
    void setScalePanelVisible(bool visible) override;
    void setQuickSalePanelVisible(bool visible) override;
    void setDiscountPanelVisible(bool visible) override;
    void setPicturePanelVisible(bool visible) override;
    void setKeypadVisible(bool visible) override;
    void setPurchasePriceColumnAllowed(bool allowed) override;
    void setStatusText(const QString &text) override;
    bool purchasePriceColumnAllowed() const { return m_purchasePriceAllowed; }

    // Places the window on the available screen area (left 0, top 0, full work area).
    void fitToScreen();
    // Makes the big total and the currency amounts wide enough for `widest` in their own fonts, and the
    // left panel wide enough for them: the boxes fit the amount rather than the amount being cut or
    // shrunk.
    void fitAmountBoxes(const QString &widest);

    // Hides the receipt-choice pop-up on any left click anywhere in the program.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Asked before the window closes (a click on its close button, "İŞ SONU"); false keeps it open.
    std::function<bool()> mayClose;

Q_SIGNALS:
    void closing();
    void logoClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildToolbar();
    QWidget *buildLeftPanel();
    QWidget *buildKeypad();
    void buildStatusBar();
    void updateClock();

    QTimer *m_clock = nullptr;
    bool m_purchasePriceAllowed = false;

Q_SIGNALS:
    void purchasePriceColumnAllowedChanged(bool allowed);
};

} // namespace zelvio::app
