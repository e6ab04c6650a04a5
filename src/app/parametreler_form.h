#pragma once

#include "app/main_window_panels.h"
#include "settings/settings_store.h"
#include "settings/settings_values.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSerialPort;
class QTabWidget;

namespace zelvio {
class Prompter;
}

namespace zelvio::app {

// Sends the greeting and the "till closed" text to the customer display. The settings window's two
// test buttons call it; until the display driver is wired in nothing is sent.
class DisplayTester {
public:
    virtual ~DisplayTester() = default;
    virtual void sendWelcome() {}
    virtual void sendClosed() {}
};

// The printers the receipt printer box offers.
struct PrinterChoices {
    QStringList installed;
    QString systemDefault;

    // The printers of this machine.
    static PrinterChoices fromSystem();
};

// The settings window. It is created once and lives for the whole run: the rest of the program reads
// the settings through it (`settings()`, `flag()`), and it owns the customer display's and the
// scale's serial ports. The files and their rules are settings::SettingsStore's; this window only
// shows a settings::Settings value, lets the user edit it and applies it to the ports and panels.
//
// Keyboard: Tab walks the controls of the visible tab in reading order, then "Kaydet" and "Vazgeç";
// Ctrl+Tab switches tabs. No button is the dialog's default, so Enter in a field never saves: Enter
// moves to the next control like Tab, and presses a button only when that button has the focus.
// Escape is "Vazgeç".
class TParametreler_Form : public QDialog {
    Q_OBJECT
public:
    using PrinterSource = std::function<PrinterChoices()>;

    // `panels` may be null (no counter screen, e.g. in a tool); `prompter` must outlive the window.
    TParametreler_Form(const QString &programFolder, MainWindowPanels *panels, Prompter &prompter,
                       QWidget *parent = nullptr);
    ~TParametreler_Form() override;

    // Reads the three settings files into the window and applies them to the ports and the counter
    // screen.
    void Load();
    // Opens the window modally after reloading the files; returns QDialog::Accepted after "Kaydet".
    int Giris();

    // The settings as the window holds them now, including changes not yet saved while it is open.
    const settings::Settings &settings() const { return settings_; }
    // Settings flag `index` (item `index` of the flag list) is ticked.
    bool flag(int index) const { return settings_.flags.isChecked(index); }

    QSerialPort *bComPort() const { return bComPort_; }
    QSerialPort *tComPort() const { return tComPort_; }

    // Whether the last greeting could open the display port; the sales flow writes to the display
    // only while this is true.
    bool CustomerDisplayCheck() const { return customerDisplayCheck_; }
    void setCustomerDisplayCheck(bool value) { customerDisplayCheck_ = value; }

    // Not owned; null sends nothing.
    void setDisplayTester(DisplayTester *tester) { displayTester_ = tester; }
    // Where the printer box takes its printers from; the machine's printers unless replaced.
    void setPrinterSource(PrinterSource source);

    // "PARAMETRELER"
    QTabWidget *pages = nullptr;
    QListWidget *ParamList = nullptr;
    QDoubleSpinBox *karMarji = nullptr;
    QComboBox *bfYazici = nullptr;
    QLineEdit *tusEn = nullptr;
    QLineEdit *tusBoy = nullptr;

    // "DONANIM": customer display
    QGroupBox *displayPanel = nullptr;
    QComboBox *cOnOff = nullptr;
    QComboBox *cModel = nullptr;
    QComboBox *b_port = nullptr;
    QComboBox *b_boudrate = nullptr;
    QComboBox *b_databits = nullptr;
    QComboBox *b_stopbits = nullptr;
    QComboBox *b_parity = nullptr;
    QComboBox *b_flowcontrol = nullptr;
    QPushButton *btnKasaAcik = nullptr;   // "Kasa Açık"
    QPushButton *btnKasaKapali = nullptr; // "Kasa Kapalı"

    // "DONANIM": scale
    QGroupBox *scalePanel = nullptr;
    QComboBox *teraziOnOff = nullptr;
    QComboBox *t_gramaj = nullptr;
    QComboBox *TeraziMarka = nullptr;
    QComboBox *t_Port = nullptr;
    QComboBox *t_boudrate = nullptr;
    QComboBox *t_databits = nullptr;
    QComboBox *t_stopbits = nullptr;

    QPushButton *btnPost = nullptr;    // "Kaydet"
    QPushButton *btnVazgec = nullptr;  // "Vazgeç"

public Q_SLOTS:
    // "Kaydet": writes the files and closes the window; a file that cannot be written is reported
    // and the window stays open.
    void btnPostClick();
    // "Vazgeç" (also Escape and the close button).
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildParametersPage(QWidget *page);
    void buildHardwarePage(QWidget *page);
    void setTabOrder();
    void connectControls();

    // Puts `settings_` into the controls without running their handlers.
    void showSettings();
    void showFlags();
    void showPrinters();
    void updateScaleLineBoxes();

    void ParamListChange(QListWidgetItem *item);
    void applyFlag(int index);
    void applyDisplayPort();
    void applyScalePort();
    void teraziOnOffPropertiesChange();
    // Opens the scale port unless it is open already; false with `errorText` set when it cannot.
    bool openScalePort(QString *errorText);

    settings::SettingsStore store_;
    MainWindowPanels *panels_;
    Prompter &prompter_;
    PrinterSource printerSource_;
    DisplayTester *displayTester_ = nullptr;

    settings::Settings settings_;
    // The settings as the last Load or save left them; "Vazgeç" returns to them.
    settings::Settings applied_;
    bool showing_ = false;
    bool customerDisplayCheck_ = false;

    QSerialPort *bComPort_ = nullptr;
    QSerialPort *tComPort_ = nullptr;
};

} // namespace zelvio::app
