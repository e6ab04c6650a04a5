#pragma once

#include "app/main_window_panels.h"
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

namespace zelvio::session {
class AppContext;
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

// The settings window. It is created once and lives for the whole run and owns the customer
// display's and the scale's serial ports. The settings themselves are the context's settings service:
// the window edits a copy of them and hands the copy to the service on "Kaydet", which writes the
// files and tells the rest of the program; only then do the counter screen's panels follow the
// changed flags. "Vazgeç" drops the copy, so nothing outside this window ever sees an edit the user
// did not save. The port boxes act on the ports at once (the user sees at once whether a port
// opens); "Vazgeç" puts the ports back as the saved settings have them.
//
// Keyboard: Tab walks the controls of the visible tab in reading order, then "Kaydet" and "Vazgeç";
// Ctrl+Tab switches tabs. No button is the dialog's default, so Enter in a field never saves: Enter
// moves to the next control like Tab, and presses a button only when that button has the focus.
// Escape is "Vazgeç".
class TParametreler_Form : public QDialog {
    Q_OBJECT
public:
    using PrinterSource = std::function<PrinterChoices()>;

    // `panels` may be null (no counter screen, e.g. in a tool).
    TParametreler_Form(session::AppContext &context, MainWindowPanels *panels, QWidget *parent = nullptr);
    ~TParametreler_Form() override;

    // Reads the three settings files (into the settings service) and applies them to the window, the
    // ports and the counter screen.
    void Load();
    // Opens the window modally after reloading the files; returns QDialog::Accepted after "Kaydet".
    int Giris();

    // The copy being edited: what the window shows, including changes not saved yet. Everything
    // outside this window reads the settings service instead.
    const settings::Settings &edited() const { return m_edited; }
    // Flag `index` (item `index` of the flag list) is ticked in the window.
    bool flag(int index) const { return m_edited.flags.isChecked(index); }

    QSerialPort *bComPort() const { return m_bComPort; }
    QSerialPort *tComPort() const { return m_tComPort; }

    // Whether the last greeting could open the display port; the sales flow writes to the display
    // only while this is true.
    bool CustomerDisplayCheck() const { return m_customerDisplayCheck; }
    void setCustomerDisplayCheck(bool value) { m_customerDisplayCheck = value; }

    // Not owned; null sends nothing.
    void setDisplayTester(DisplayTester *tester) { m_displayTester = tester; }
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
    // "Kaydet": hands the edited settings to the service (which writes the files), applies the
    // changed flags to the counter screen and closes the window; a file that cannot be written is
    // reported and the window stays open with the edits.
    void btnPostClick();
    // "Vazgeç" (also Escape and the close button): drops the edits and puts the ports back.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildParametersPage(QWidget *page);
    void buildHardwarePage(QWidget *page);
    void setTabOrder();
    void connectControls();

    // Puts `m_edited` into the controls without running their handlers.
    void showSettings();
    void showFlags();
    void showPrinters();
    void updateScaleLineBoxes();

    void ParamListChange(QListWidgetItem *item);
    // The saved settings on the ports and the counter screen, as at start-up.
    void applySaved();
    // The flags that changed with a save, on the counter screen.
    void applyChanges(const settings::Settings &before);
    void applyFlag(int index);
    void applyDisplayPort();
    void applyScalePort();
    void teraziOnOffPropertiesChange();
    // Opens the scale port unless it is open already; false with `errorText` set when it cannot.
    bool openScalePort(QString *errorText);

    session::AppContext &m_context;
    MainWindowPanels *m_panels;
    PrinterSource m_printerSource;
    DisplayTester *m_displayTester = nullptr;

    settings::Settings m_edited;
    bool m_showing = false;
    bool m_customerDisplayCheck = false;

    QSerialPort *m_bComPort = nullptr;
    QSerialPort *m_tComPort = nullptr;
};

} // namespace zelvio::app
