#pragma once

#include "app/main_window_panels.h"
#include "devices/io/serial_port_choices.h"
#include "settings/settings_values.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace zelvio::session {
class AppContext;
}

namespace zelvio::app {

// The printers the receipt printer box offers.
struct PrinterChoices {
    QStringList installed;
    QString systemDefault;

    // The printers of this machine.
    static PrinterChoices fromSystem();
};

// The settings window. It is created once and lives for the whole run. The settings themselves are
// the context's settings service: the window edits a copy of them and hands the copy to the service
// on "Kaydet", which writes the files and tells the rest of the program; only then do the counter
// screen's panels follow the changed flags. "Vazgeç" drops the copy, so nothing outside this window
// ever sees an edit the user did not save.
//
// The two serial ports belong to the context's device service; the port boxes act on it at once
// (the user sees at once whether a port opens, and "Kasa Açık" / "Kasa Kapalı" test the device as
// the boxes stand); "Vazgeç" puts the service back as the saved settings have it. The port lists
// offer "Com1" … "Com9" with the device each stands for, then the serial ports of this machine that
// no name stands for yet: picking one of those gives it a free name (see portChosen), written to
// the port mapping on "Kaydet".
//
// Keyboard: Tab walks the controls of the visible tab in reading order, then "Kaydet" and "Vazgeç";
// Ctrl+Tab switches tabs. No button is the dialog's default, so Enter in a field never saves: Enter
// moves to the next control like Tab, and presses a button only when that button has the focus.
// Escape is "Vazgeç".
class TParametreler_Form : public QDialog {
    Q_OBJECT
public:
    using PrinterSource = std::function<PrinterChoices()>;
    using MachinePortSource = std::function<QList<devices::MachineSerialPort>()>;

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

    // Whether the last greeting could open the display port; the sales flow writes to the display
    // only while this is true. False without a device service.
    bool CustomerDisplayCheck() const;

    // Where the printer box takes its printers from; the machine's printers unless replaced.
    void setPrinterSource(PrinterSource source);
    // Where the port lists take the machine's serial ports from; the system's list unless replaced.
    void setMachinePortSource(MachinePortSource source);
    // The device a "Com" name stands for, with the mapping chosen in this window and not saved yet.
    QString portDevice(const QString &comName) const;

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
    // The address the 40-character display shows while the till is closed; empty: the program's own.
    QLineEdit *WebAdres = nullptr;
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
    void showPortLists();

    void ParamListChange(QListWidgetItem *item);
    // The saved settings on the ports and the counter screen, as at start-up.
    void applySaved();
    // The flags that changed with a save, on the counter screen.
    void applyChanges(const settings::Settings &before);
    void applyFlag(int index);
    void applyDisplayPort();
    void applyScalePort();
    void teraziOnOffPropertiesChange();
    // A port box changed to entry `index`: an unnamed machine port first gets a name.
    void portChosen(QComboBox *box, int &target, int index, void (TParametreler_Form::*then)());
    // "Kasa Açık" / "Kasa Kapalı".
    void sendWelcome();
    void sendClosed();

    session::AppContext &m_context;
    MainWindowPanels *m_panels;
    PrinterSource m_printerSource;
    MachinePortSource m_machinePorts;
    QList<devices::SerialPortChoice> m_portChoices;
    // "Com" name → device, chosen in this window and written to the mapping on "Kaydet".
    QMap<QString, QString> m_newPortDevices;

    settings::Settings m_edited;
    bool m_showing = false;
};

} // namespace zelvio::app
