/*
 * Runs the settings dialog on a working copy, m_edited. Load fills the copy from the settings
 * service, showSettings puts it into the boxes, and the change handlers write the user's edits
 * back into it. Port, scale and display choices also reconfigure the devices at once, while the
 * flags reach the counter's panels only after btnPostClick has saved them. reject copies the saved
 * settings back and applies them again. While m_showing is set, the boxes are being filled by code
 * and the edit handlers ignore their signals.
 */
#include "app/parametreler_form.h"
#include "ui/push_button.h"

#include "app/device_setup.h"
#include "devices/io/device_service.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "settings/choice_lists.h"
#include "settings/serial_port_config.h"
#include "util/errors.h"
#include "util/inifile.h"
#include "util/number_text.h"
#include "util/prompter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace zelvio::app {

using settings::CheckState;
namespace choices = settings::choices;
namespace flag = settings::flag;

namespace {

// The margin box shows its value as ",0.##" does: grouped, at most two decimals, no trailing zeros
// ("1.234,5", "25", "-1"), and reads what the cashier types in the same form.
class MarginBox : public QDoubleSpinBox {
public:
    explicit MarginBox(QWidget *parent) : QDoubleSpinBox(parent)
    {
        setDecimals(2);
        // The limits are symmetric, so a negative margin can be entered; validate reads them back
        // through minimum() and maximum().
        setRange(-99999999.99, 99999999.99);
        setButtonSymbols(QAbstractSpinBox::NoButtons);
        setAlignment(Qt::AlignRight);
    }

    QString textFromValue(double value) const override { return util::RoundToNearestStrTrimmed(value, 2); }

    double valueFromText(const QString &text) const override
    {
        // parse writes to value only on success, so empty or unfinished text such as "-" counts as
        // 0.
        double value = 0;
        parse(text, &value);
        return value;
    }

    // Invalid makes the spin box refuse the keystroke, while Intermediate lets typing go on
    // without accepting the value yet. So "12a" is refused, "12," is allowed as a step on the way,
    // and "12,5" is accepted. Numbers outside the range are Intermediate too.
    QValidator::State validate(QString &input, int &) const override
    {
        for (const QChar c : input) {
            if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('-'))
                return QValidator::Invalid;
        }
        double value = 0;
        if (!parse(input, &value) || value < minimum() || value > maximum())
            return QValidator::Intermediate;
        return QValidator::Acceptable;
    }

private:
    static bool parse(const QString &text, double *value)
    {
        const QString plain = text.trimmed();
        // These are the states a number passes through while it is typed; they are turned away
        // here without asking the converter.
        if (plain.isEmpty() || plain == QLatin1String("-") || plain.endsWith(QLatin1Char(',')))
            return false;
        // A conversion error becomes a plain false, so the exception does not escape into Qt's
        // calls to validate and valueFromText.
        try {
            *value = util::StripThousandSep(plain);
            return true;
        } catch (const util::ConversionError &) {
            return false;
        }
    }
};

QComboBox *choiceBox(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    // Qt selects the first item when an empty box gets its items. Going back to -1 keeps the box
    // blank until a setting is shown, so a missing choice does not look like the first one.
    box->setCurrentIndex(-1);
    return box;
}

// Buttons are pressed deliberately, see keyPressEvent: none is the dialog's default.
QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    return ui::makeButton(parent, name, text);
}

// Translates the settings' own three-state value for Qt; fromQt is its mirror. Unchecked leaves
// the switch and shares the final return.
Qt::CheckState toQt(CheckState state)
{
    switch (state) {
    case CheckState::Checked:
        return Qt::Checked;
    case CheckState::Grayed:
        return Qt::PartiallyChecked;
    case CheckState::Unchecked:
        break;
    }
    return Qt::Unchecked;
}

CheckState fromQt(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return CheckState::Checked;
    case Qt::PartiallyChecked:
        return CheckState::Grayed;
    case Qt::Unchecked:
        break;
    }
    return CheckState::Unchecked;
}

// An index outside the box's list, such as 5 in a box of five items or a stored -1, shows as a
// blank box.
void select(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

} // namespace

// Asks the system anew on each call, so a printer installed since the last opening turns up the
// next time Load runs.
PrinterChoices PrinterChoices::fromSystem()
{
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

// Builds the window without reading the saved settings; Load does that when Giris opens it. The
// order matters: setTabOrder and connectControls need the widgets to exist, and showSettings then
// fills them from m_edited under m_showing.
TParametreler_Form::TParametreler_Form(session::AppContext &context, MainWindowPanels *panels, QWidget *parent)
    : QDialog(parent), m_context(context), m_panels(panels), m_printerSource(&PrinterChoices::fromSystem),
      m_machinePorts(&devices::machineSerialPorts)
{
    setObjectName(QStringLiteral("TParametreler_Form"));
    setWindowTitle(QStringLiteral("Zelvio"));

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    auto *parametersPage = new QWidget(pages);
    auto *hardwarePage = new QWidget(pages);
    buildParametersPage(parametersPage);
    buildHardwarePage(hardwarePage);
    pages->addTab(parametersPage, QStringLiteral("PARAMETRELER"));
    pages->addTab(hardwarePage, QStringLiteral("DONANIM"));

    btnPost = button(QStringLiteral("btnPost"), QStringLiteral("Kaydet"), this);
    btnVazgec = button(QStringLiteral("btnVazgec"), QStringLiteral("Vazgeç"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPost);
    buttons->addWidget(btnVazgec);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    setTabOrder();
    connectControls();
    showSettings();
    resize(760, 560);
}

TParametreler_Form::~TParametreler_Form() = default;

void TParametreler_Form::buildParametersPage(QWidget *page)
{
    ParamList = new QListWidget(page);
    ParamList->setObjectName(QStringLiteral("ParamList"));
    ParamList->setAlternatingRowColors(true);

    karMarji = new MarginBox(page);
    karMarji->setObjectName(QStringLiteral("karMarji"));
    // Stays empty here; showPrinters fills it from the printer source each time the settings are
    // loaded.
    bfYazici = new QComboBox(page);
    bfYazici->setObjectName(QStringLiteral("bfYazici"));
    tusEn = new QLineEdit(page);
    tusEn->setObjectName(QStringLiteral("tusEn"));
    tusBoy = new QLineEdit(page);
    tusBoy->setObjectName(QStringLiteral("tusBoy"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("SATIŞ KAR MARJI %"), karMarji);
    form->addRow(QStringLiteral("BİLGİ FİŞİ YAZICISI"), bfYazici);
    form->addRow(QStringLiteral("TUŞ ENİ"), tusEn);
    form->addRow(QStringLiteral("TUŞ BOYU"), tusBoy);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(ParamList, 1);
    layout->addLayout(form);
}

void TParametreler_Form::buildHardwarePage(QWidget *page)
{
    displayPanel = new QGroupBox(QStringLiteral("Müşteri Ekranı"), page);
    displayPanel->setObjectName(QStringLiteral("displayPanel"));
    cOnOff = choiceBox(QStringLiteral("cOnOff"), choices::onOff(), displayPanel);
    cModel = choiceBox(QStringLiteral("cModel"), choices::displayModels(), displayPanel);
    // The plain names are only a start: showPortLists replaces the items of b_port and t_Port with
    // captions that also cover further ports of this machine.
    b_port = choiceBox(QStringLiteral("b_port"), choices::ports(), displayPanel);
    b_boudrate = choiceBox(QStringLiteral("b_boudrate"), choices::baudRates(), displayPanel);
    b_databits = choiceBox(QStringLiteral("b_databits"), choices::dataBits(), displayPanel);
    b_stopbits = choiceBox(QStringLiteral("b_stopbits"), choices::stopBits(), displayPanel);
    b_parity = choiceBox(QStringLiteral("b_parity"), choices::parities(), displayPanel);
    b_flowcontrol = choiceBox(QStringLiteral("b_flowcontrol"), choices::flowControls(), displayPanel);
    WebAdres = new QLineEdit(displayPanel);
    WebAdres->setObjectName(QStringLiteral("WebAdres"));
    // Only a hint in the empty box: the stored vendorAddress stays empty until the user types one.
    WebAdres->setPlaceholderText(QString::fromUtf16(devices::kDefaultVendorAddress));
    btnKasaAcik = button(QStringLiteral("btnKasaAcik"), QStringLiteral("Kasa Açık"), displayPanel);
    btnKasaKapali = button(QStringLiteral("btnKasaKapali"), QStringLiteral("Kasa Kapalı"), displayPanel);

    auto *displayForm = new QFormLayout(displayPanel);
    displayForm->addRow(QStringLiteral("Cihaz Kullanıma"), cOnOff);
    displayForm->addRow(QStringLiteral("Cihaz Model"), cModel);
    displayForm->addRow(QStringLiteral("Port"), b_port);
    displayForm->addRow(QStringLiteral("Hız (Baud)"), b_boudrate);
    displayForm->addRow(QStringLiteral("Veri Biti"), b_databits);
    displayForm->addRow(QStringLiteral("Durma Biti"), b_stopbits);
    displayForm->addRow(QStringLiteral("Eşlik"), b_parity);
    displayForm->addRow(QStringLiteral("Akış Denetimi"), b_flowcontrol);
    displayForm->addRow(QStringLiteral("Web Adresi"), WebAdres);
    auto *testButtons = new QHBoxLayout;
    testButtons->addWidget(btnKasaAcik);
    testButtons->addWidget(btnKasaKapali);
    displayForm->addRow(testButtons);

    scalePanel = new QGroupBox(QStringLiteral("Terazi"), page);
    scalePanel->setObjectName(QStringLiteral("scalePanel"));
    teraziOnOff = choiceBox(QStringLiteral("teraziOnOff"), choices::onOff(), scalePanel);
    t_gramaj = choiceBox(QStringLiteral("t_gramaj"), choices::weightUnits(), scalePanel);
    TeraziMarka = choiceBox(QStringLiteral("TeraziMarka"), choices::scaleMakes(), scalePanel);
    t_Port = choiceBox(QStringLiteral("t_Port"), choices::ports(), scalePanel);
    t_boudrate = choiceBox(QStringLiteral("t_boudrate"), choices::baudRates(), scalePanel);
    t_databits = choiceBox(QStringLiteral("t_databits"), choices::dataBits(), scalePanel);
    t_stopbits = choiceBox(QStringLiteral("t_stopbits"), choices::stopBits(), scalePanel);

    auto *scaleForm = new QFormLayout(scalePanel);
    scaleForm->addRow(QStringLiteral("Terazi Kullanıma"), teraziOnOff);
    scaleForm->addRow(QStringLiteral("Tartım Ölçüsü"), t_gramaj);
    scaleForm->addRow(QStringLiteral("Terazi Markası"), TeraziMarka);
    scaleForm->addRow(QStringLiteral("Port"), t_Port);
    scaleForm->addRow(QStringLiteral("Hız (Baud)"), t_boudrate);
    scaleForm->addRow(QStringLiteral("Veri Biti"), t_databits);
    scaleForm->addRow(QStringLiteral("Durma Biti"), t_stopbits);

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(displayPanel, 1, Qt::AlignTop);
    layout->addWidget(scalePanel, 1, Qt::AlignTop);
}

// This member hides the static QWidget function of the same name, which is why the call in the
// loop is qualified.
void TParametreler_Form::setTabOrder()
{
    const QList<QWidget *> order = {
        pages,      ParamList,  karMarji,   bfYazici,   tusEn,         tusBoy,
        cOnOff,     cModel,     b_port,     b_boudrate, b_databits,    b_stopbits,
        b_parity,   b_flowcontrol, WebAdres, btnKasaAcik, btnKasaKapali, teraziOnOff, t_gramaj,
        TeraziMarka, t_Port,    t_boudrate, t_databits, t_stopbits,    btnPost,
        btnVazgec,
    };
    // Starts at 1 because each call links a widget to the one before it; the chain runs from the
    // tabs to "Vazgeç".
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Joins the boxes to m_edited. The edit handlers first check m_showing, directly or in the method
// they call; without that, filling the boxes would write half-shown values back and reconfigure
// the ports.
void TParametreler_Form::connectControls()
{
    connect(ParamList, &QListWidget::itemChanged, this, &TParametreler_Form::ParamListChange);

    connect(karMarji, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!m_showing)
            m_edited.profitMargin = util::Rate::fromDouble(value);
    });
    connect(bfYazici, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!m_showing)
            m_edited.receiptPrinter = text;
    });
    connect(tusEn, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_showing)
            m_edited.keyWidth = text;
    });
    connect(tusBoy, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_showing)
            m_edited.keyHeight = text;
    });
    // The stored address is trimmed but the box is left alone, so the cursor does not jump while
    // the user types a space.
    connect(WebAdres, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_showing)
            m_edited.display.vendorAddress = text.trimmed();
    });

    // Each box writes its index into the settings value, then runs what that box triggers.
    const auto bind = [this](QComboBox *box, int &target, void (TParametreler_Form::*then)()) {
        // target is captured by reference and points into m_edited. That holds because Load and
        // reject assign new contents to m_edited in place.
        connect(box, &QComboBox::currentIndexChanged, this, [this, &target, then](int index) {
            if (m_showing)
                return;
            // The value is stored before the follow-up runs, since the follow-up builds the device
            // configuration from m_edited.
            target = index;
            if (then)
                (this->*then)();
        });
    };
    settings::DisplaySettings &d = m_edited.display;
    bind(cOnOff, d.onOff, &TParametreler_Form::applyDisplayPort);
    bind(cModel, d.model, &TParametreler_Form::applyDisplayPort);
    // The port boxes do not use bind: their list can be longer than the list of port names, so a
    // box index is not always a valid setting. portChosen turns it into one.
    connect(b_port, &QComboBox::currentIndexChanged, this,
            [this, &d](int index) { portChosen(b_port, d.port, index, &TParametreler_Form::applyDisplayPort); });
    bind(b_boudrate, d.baudRate, &TParametreler_Form::applyDisplayPort);
    bind(b_databits, d.dataBits, &TParametreler_Form::applyDisplayPort);
    bind(b_stopbits, d.stopBits, &TParametreler_Form::applyDisplayPort);
    bind(b_parity, d.parity, &TParametreler_Form::applyDisplayPort);
    bind(b_flowcontrol, d.flowControl, &TParametreler_Form::applyDisplayPort);

    settings::ScaleSettings &s = m_edited.scale;
    // The make and the unit tell the reader how to read the scale, so they act at once as well.
    bind(t_gramaj, s.weightUnit, &TParametreler_Form::applyScalePort);
    bind(TeraziMarka, s.make, &TParametreler_Form::applyScalePort);
    connect(t_Port, &QComboBox::currentIndexChanged, this,
            [this, &s](int index) { portChosen(t_Port, s.port, index, &TParametreler_Form::applyScalePort); });
    bind(t_boudrate, s.baudRate, &TParametreler_Form::applyScalePort);
    bind(t_databits, s.dataBits, &TParametreler_Form::applyScalePort);
    bind(t_stopbits, s.stopBits, &TParametreler_Form::applyScalePort);
    // The on/off box goes through ScaleSettings::switchTo, which may also choose a make.
    connect(teraziOnOff, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_showing)
            teraziOnOffPropertiesChange();
    });

    connect(btnKasaAcik, &QPushButton::clicked, this, &TParametreler_Form::sendWelcome);
    connect(btnKasaKapali, &QPushButton::clicked, this, &TParametreler_Form::sendClosed);
    connect(btnPost, &QPushButton::clicked, this, &TParametreler_Form::btnPostClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TParametreler_Form::reject);
}

// An empty function restores the system's printers. The new source is first used at the next
// showPrinters.
void TParametreler_Form::setPrinterSource(PrinterSource source)
{
    m_printerSource = source ? std::move(source) : PrinterSource(&PrinterChoices::fromSystem);
}

// Unlike the printer source, this one takes effect at once by refilling both port boxes. The
// earlier m_showing is put back, so a caller that is itself filling boxes stays protected.
void TParametreler_Form::setMachinePortSource(MachinePortSource source)
{
    m_machinePorts = source ? std::move(source) : MachinePortSource(&devices::machineSerialPorts);
    const bool wasShowing = m_showing;
    m_showing = true;
    showPortLists();
    m_showing = wasShowing;
}

QString TParametreler_Form::portDevice(const QString &comName) const
{
    // A device given to a name in this window wins over the stored one, so a new port can be
    // opened and tried before anything is saved.
    const auto chosen = m_newPortDevices.constFind(comName);
    if (chosen != m_newPortDevices.constEnd())
        return chosen.value();
    return m_context.settings().store().serialDevicePath(comName);
}

// Without a device service the answer is false.
bool TParametreler_Form::CustomerDisplayCheck() const
{
    devices::DeviceService *service = m_context.devices();
    return service && service->display().CustomerDisplayCheck();
}

void TParametreler_Form::showPortLists()
{
    // Called with m_showing set: refilling a box must not count as the user's choice.
    m_portChoices = devices::serialPortChoices([this](const QString &name) { return portDevice(name); },
                                               m_machinePorts());
    // clear() loses the selection, so the index is taken from m_edited and set again after the
    // refill.
    const std::pair<QComboBox *, int> boxes[] = {{b_port, m_edited.display.port}, {t_Port, m_edited.scale.port}};
    for (const auto &[box, chosen] : boxes) {
        box->clear();
        for (const devices::SerialPortChoice &choice : m_portChoices)
            box->addItem(choice.caption(), choice.comName);
        select(box, chosen);
    }
}

// Turns a choice in a port box into an index into choices::ports(), which is what the settings
// store. It relies on m_portChoices having one entry per name first, in the same order, and the
// machine's unnamed ports after them. With 4 names and 6 choices, index 2 is stored as it is,
// while index 5 is an unnamed port that must first be given a name.
void TParametreler_Form::portChosen(QComboBox *box, int &target, int index, void (TParametreler_Form::*then)())
{
    if (m_showing)
        return;
    const QStringList names = choices::ports();
    if (index >= names.size() && index < m_portChoices.size()) {
        // A port of this machine that no name stands for: it takes the first name whose device is
        // not here and that the other port does not use, so that no working setting is bent to it.
        const int other = box == b_port ? m_edited.scale.port : m_edited.display.port;
        int name = -1;
        // Suppose the first name's device is present, the second is absent but used by the other
        // port, and the third is absent and free: the search ends with 2. Indexing m_portChoices
        // by name is in range here, because the condition above means it is longer than names.
        for (int i = 0; i < names.size() && name < 0; ++i) {
            if (!m_portChoices[i].present && i != other)
                name = i;
        }
        // With no free name, the port keeps its current name, or takes the first one if it has
        // none, and that name now stands for the new device.
        if (name < 0)
            name = target >= 0 && target < names.size() ? target : 0;
        // Recorded before showPortLists runs, because the refill asks portDevice for the device
        // behind each name. The entry lives only in this window until "Kaydet" writes it.
        m_newPortDevices[names[name]] = m_portChoices[index].devicePath;
        target = name;
        // The refill moves the selection from the unnamed entry to the name just given. m_showing
        // keeps that move from coming back here as a second choice.
        m_showing = true;
        showPortLists();
        m_showing = false;
    } else {
        // A cleared box reports -1, which is stored unchanged; an index beyond both lists also
        // becomes -1.
        target = index < names.size() ? index : -1;
    }
    if (then)
        (this->*then)();
}

void TParametreler_Form::sendWelcome()
{
    // The test buttons speak to the display as the boxes stand, whatever "Cihaz Kullanıma" says.
    if (devices::DeviceService *service = m_context.devices()) {
        service->display().setTexts(displayTexts(m_context, m_edited.display));
        service->display().Display_Welcome();
    }
}

// The counterpart of sendWelcome: it passes on the texts as edited, then shows the closed state.
// Without a device service nothing happens.
void TParametreler_Form::sendClosed()
{
    if (devices::DeviceService *service = m_context.devices()) {
        service->display().setTexts(displayTexts(m_context, m_edited.display));
        service->display().Display_Offline();
    }
}

// Copies m_edited into the boxes. It ends by clearing m_showing whatever it was before, so it must
// not be called from a block that still needs the flag set.
void TParametreler_Form::showSettings()
{
    m_showing = true;
    showFlags();
    karMarji->setValue(m_edited.profitMargin.toDouble());
    // findText gives -1 for a printer not in the list, so the box goes blank while m_edited keeps
    // the name for showPrinters to resolve.
    const int printer = bfYazici->findText(m_edited.receiptPrinter, Qt::MatchExactly);
    bfYazici->setCurrentIndex(m_edited.receiptPrinter.isEmpty() ? -1 : printer);
    tusEn->setText(m_edited.keyWidth);
    tusBoy->setText(m_edited.keyHeight);

    showPortLists();
    const settings::DisplaySettings &d = m_edited.display;
    select(cOnOff, d.onOff);
    select(cModel, d.model);
    select(b_boudrate, d.baudRate);
    select(b_databits, d.dataBits);
    select(b_stopbits, d.stopBits);
    select(b_parity, d.parity);
    select(b_flowcontrol, d.flowControl);
    WebAdres->setText(d.vendorAddress);

    const settings::ScaleSettings &s = m_edited.scale;
    select(teraziOnOff, s.onOff);
    select(t_gramaj, s.weightUnit);
    select(TeraziMarka, s.make);
    select(t_boudrate, s.baudRate);
    select(t_databits, s.dataBits);
    select(t_stopbits, s.stopBits);
    updateScaleLineBoxes();
    m_showing = false;
}

void TParametreler_Form::showFlags()
{
    // showSettings calls this in the middle of its own filling, so the earlier value is restored
    // rather than set to false; otherwise the boxes filled after it would count as edits.
    const bool wasShowing = m_showing;
    m_showing = true;
    const QList<settings::FlagItem> &items = m_edited.flags.items();
    // Rows are rebuilt only when their number differs. ParamListChange gets here from an item's
    // own change signal, and updating in place keeps that item alive as well as the list's current
    // row.
    if (ParamList->count() != items.size()) {
        ParamList->clear();
        for (qsizetype i = 0; i < items.size(); ++i)
            ParamList->addItem(new QListWidgetItem);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const settings::FlagItem &flagItem = items[i];
        QListWidgetItem *item = ParamList->item(static_cast<int>(i));
        if (flagItem.isHeader()) {
            // The first two characters of a header's caption are a marker and are not shown.
            item->setText(flagItem.caption.mid(2));
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
            // Enabled but neither selectable nor checkable, so a header cannot be ticked. The
            // empty check-state value below takes away its tick box.
            item->setFlags(Qt::ItemIsEnabled);
            item->setData(Qt::CheckStateRole, QVariant());
            continue;
        }
        item->setText(flagItem.caption);
        // The user-tristate flag is not set, so a click moves between ticked and unticked; the
        // grayed state appears only when the settings hold it. A row without ItemIsEnabled is
        // shown but cannot be changed.
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        if (flagItem.enabled)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(toQt(flagItem.state));
    }
    m_showing = wasShowing;
}

// Refills the printer box and settles which printer is in force. If the resolved name is not among
// the installed ones, the box is blank and m_edited ends up with an empty name.
void TParametreler_Form::showPrinters()
{
    const PrinterChoices printers = m_printerSource();
    const QString chosen =
        settings::resolveReceiptPrinter(m_edited.receiptPrinter, printers.installed, printers.systemDefault);
    m_showing = true;
    bfYazici->clear();
    bfYazici->addItems(printers.installed);
    bfYazici->setCurrentIndex(bfYazici->findText(chosen, Qt::MatchExactly));
    m_showing = false;
    // What the box shows is what "Kaydet" writes and what the receipt is printed on.
    m_edited.receiptPrinter = bfYazici->currentText();
}

// Locks the port, speed, data bits and stop bits when the scale settings say they are not
// editable. Make and unit stay open.
void TParametreler_Form::updateScaleLineBoxes()
{
    const bool editable = m_edited.scale.lineSettingsEditable();
    for (QComboBox *box : {t_Port, t_boudrate, t_databits, t_stopbits})
        box->setEnabled(editable);
}

// Discards whatever the window held, including devices given to port names but not saved.
// showPrinters must come before setReceiptPrinter, which passes on the name it settled, and
// applySaved comes last because it works from the service's settings.
void TParametreler_Form::Load()
{
    settings::SettingsService &service = m_context.settings();
    service.load();
    m_edited = service.current();
    m_newPortDevices.clear();
    showSettings();
    showPrinters();
    // The printer the receipts go to is the one the box shows: the saved one, or the default
    // printer when the saved one is gone.
    service.setReceiptPrinter(m_edited.receiptPrinter);
    applySaved();
}

void TParametreler_Form::applySaved()
{
    // The device service takes the saved settings: a scale in use is opened now.
    const bool scaleOpened = applySavedDeviceSettings(m_context);

    const settings::Settings &saved = m_context.settings().current();
    if (!saved.scale.isOn()) {
        if (m_panels)
            m_panels->setScalePanelVisible(false);
    } else {
        if (m_panels)
            m_panels->setScalePanelVisible(true);
        // A scale that is switched on but could not be opened ends with its panel hidden and the
        // port named in the status bar.
        if (!scaleOpened && m_panels) {
            m_panels->setScalePanelVisible(false);
            m_panels->setStatusText(QStringLiteral("Teraziden %1 portundan veri alınamıyor!")
                                        .arg(choices::textAt(choices::ports(), saved.scale.port)));
        }
    }

    if (m_panels) {
        m_panels->setQuickSalePanelVisible(!saved.flags.isChecked(flag::HideQuickSaleKeys));
        m_panels->setPicturePanelVisible(saved.flags.isChecked(flag::ShowProductPicture));
    }
}

// Opens the dialog modally on freshly loaded settings, at the first tab. It returns QDialog's
// result: accepted after a successful save, rejected otherwise.
int TParametreler_Form::Giris()
{
    displayPanel->setEnabled(true);
    scalePanel->setEnabled(true);
    Load();
    pages->setCurrentIndex(0);
    ParamList->setFocus();
    return exec();
}

void TParametreler_Form::btnPostClick()
{
    // A copy, not a reference: apply changes the service's current settings, and applyChanges
    // needs the old ones to compare with.
    const settings::Settings before = m_context.settings().current();
    const bool saved = session::runCommand(m_context, [this] {
        // The names given to new ports first, so that the settings that use them find them.
        for (auto it = m_newPortDevices.cbegin(); it != m_newPortDevices.cend(); ++it)
            util::save_inifile(m_context.settings().store().parametersIniPath(), QStringLiteral("Portlar"), it.key(),
                               it.value());
        // Cleared only after the whole loop has run, so if a write fails the entries remain and
        // the next "Kaydet" writes them again.
        m_newPortDevices.clear();
        m_context.settings().apply(m_edited);
    });
    if (!saved)
        return; // a file could not be written: the window stays open with the edits
    // Runs after the save because it configures the devices from the context's settings, not from
    // m_edited.
    applySavedDeviceSettings(m_context);
    applyChanges(before);
    accept();
}

// Brings the counter's panels in line with the saved settings. before must be the state from ahead
// of the save, or no difference would be found.
void TParametreler_Form::applyChanges(const settings::Settings &before)
{
    const settings::Settings &saved = m_context.settings().current();
    for (const int index : {flag::HideDiscount, flag::ShowNumericKeypad, flag::ShowPurchasePrice,
                            flag::ShowProductPicture}) {
        // A flag that did not change is skipped, so its panel is not touched.
        if (before.flags.isChecked(index) != saved.flags.isChecked(index))
            applyFlag(index);
    }
    if (!m_panels)
        return;
    m_panels->setQuickSalePanelVisible(!saved.flags.isChecked(flag::HideQuickSaleKeys));
    // Acts only when the scale was switched on or off; otherwise the panel stays as it is.
    if (before.scale.isOn() != saved.scale.isOn())
        m_panels->setScalePanelVisible(saved.scale.isOn());
}

// Reached from "Vazgeç" and, through QDialog, from Esc and the window's close button, so each of
// these undoes the port changes.
void TParametreler_Form::reject()
{
    // The edits are dropped with the copy; only the ports acted on them, and they go back to the
    // saved settings.
    m_edited = m_context.settings().current();
    // Must precede showSettings, which rebuilds the port captions through portDevice and would
    // still show the dropped devices.
    m_newPortDevices.clear();
    showSettings();
    applySaved();
    QDialog::reject();
}

// Enter presses the button that has the focus and otherwise moves on like Tab, so finishing a
// field does not save the window. Other keys go to QDialog.
void TParametreler_Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *focused = qobject_cast<QAbstractButton *>(focusWidget())) {
            focused->click();
        } else {
            focusNextChild();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TParametreler_Form::ParamListChange(QListWidgetItem *item)
{
    if (m_showing)
        return;
    const int index = ParamList->row(item);
    // Guards the access to items(): row() gives -1 for an item that is not in the list, and
    // headers carry no state.
    if (index < 0 || index >= m_edited.flags.size() || m_edited.flags.items()[index].isHeader())
        return;
    const CheckState newState = fromQt(item->checkState());
    if (newState == m_edited.flags.state(index))
        return; // text or font changes also arrive here
    // The rule that two flags exclude each other shows at once; the flags act on save.
    m_edited.flags.toggle(index, newState);
    // All rows are redrawn because toggle may have changed another flag as well. showFlags sets
    // m_showing, so the signals it causes do not come back into this method.
    showFlags();
}

// Reads the flag from the saved settings rather than from m_edited, so it has to run after the
// save. HideDiscount is the inverted case: when it is on, the panel is hidden.
void TParametreler_Form::applyFlag(int index)
{
    if (!m_panels)
        return;
    const bool on = m_context.settings().flag(index);
    switch (index) {
    case flag::HideDiscount:
        m_panels->setDiscountPanelVisible(!on);
        break;
    case flag::ShowPurchasePrice:
        m_panels->setPurchasePriceColumnAllowed(on);
        break;
    case flag::ShowProductPicture:
        m_panels->setPicturePanelVisible(on);
        break;
    case flag::ShowNumericKeypad:
        m_panels->setKeypadVisible(on);
        break;
    default:
        break;
    }
}

// Configures the display from the unsaved edits. Names are looked up through portDevice, so a port
// named in this window works before it is saved.
void TParametreler_Form::applyDisplayPort()
{
    if (devices::DeviceService *service = m_context.devices())
        service->configureDisplay(
            displayConfig(m_context, m_edited.display, [this](const QString &name) { return portDevice(name); }));
}

void TParametreler_Form::applyScalePort()
{
    // Only while the window shows the boxes; an error is told when the scale is switched on.
    if (devices::DeviceService *service = m_context.devices())
        service->configureScale(
            scaleConfig(m_context, m_edited.scale, [this](const QString &name) { return portDevice(name); }));
}

void TParametreler_Form::teraziOnOffPropertiesChange()
{
    // switchTo may also change the make, so the make box is shown again from m_edited.
    m_edited.scale.switchTo(teraziOnOff->currentIndex());
    // Without this guard, a changed make would run applyScalePort and configure the scale once
    // more before the call below.
    m_showing = true;
    select(TeraziMarka, m_edited.scale.make);
    m_showing = false;
    updateScaleLineBoxes();

    // The port follows the box at once, so that a port that cannot be opened is told here; the
    // counter's scale panel follows the saved setting.
    devices::DeviceService *service = m_context.devices();
    if (!service)
        return;
    const bool opened = service->configureScale(
        scaleConfig(m_context, m_edited.scale, [this](const QString &name) { return portDevice(name); }));
    // Failure is told only while the scale is on, as the port name followed by the service's error
    // text; switching it off stays silent.
    if (!opened && m_edited.scale.isOn())
        m_context.prompter().errorMessage(QStringLiteral("%1: %2").arg(
            choices::textAt(choices::ports(), m_edited.scale.port), service->scaleErrorText()));
}

} // namespace zelvio::app
