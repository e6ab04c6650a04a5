#include "app/parametreler_form.h"

#include "platform/serial_port_factory.h"
#include "settings/choice_lists.h"
#include "settings/serial_port_config.h"
#include "util/errors.h"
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
#include <QSerialPort>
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
        setRange(-99999999.99, 99999999.99);
        setButtonSymbols(QAbstractSpinBox::NoButtons);
        setAlignment(Qt::AlignRight);
    }

    QString textFromValue(double value) const override { return util::RoundToNearestStrTrimmed(value, 2); }

    double valueFromText(const QString &text) const override
    {
        double value = 0;
        parse(text, &value);
        return value;
    }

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
        if (plain.isEmpty() || plain == QLatin1String("-") || plain.endsWith(QLatin1Char(',')))
            return false;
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
    box->setCurrentIndex(-1);
    return box;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // A dialog picks its first auto-default button as the default when it is shown; then Enter in
    // any field would save. Buttons are pressed deliberately, see keyPressEvent.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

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

void select(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

} // namespace

PrinterChoices PrinterChoices::fromSystem()
{
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

TParametreler_Form::TParametreler_Form(const QString &programFolder, MainWindowPanels *panels, Prompter &prompter,
                                       QWidget *parent)
    : QDialog(parent)
    , store_(programFolder)
    , panels_(panels)
    , prompter_(prompter)
    , printerSource_(&PrinterChoices::fromSystem)
{
    setObjectName(QStringLiteral("TParametreler_Form"));
    setWindowTitle(QStringLiteral("Zelvio"));

    bComPort_ = new QSerialPort(this);
    bComPort_->setObjectName(QStringLiteral("bComPort"));
    tComPort_ = new QSerialPort(this);
    tComPort_->setObjectName(QStringLiteral("tComPort"));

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
    b_port = choiceBox(QStringLiteral("b_port"), choices::ports(), displayPanel);
    b_boudrate = choiceBox(QStringLiteral("b_boudrate"), choices::baudRates(), displayPanel);
    b_databits = choiceBox(QStringLiteral("b_databits"), choices::dataBits(), displayPanel);
    b_stopbits = choiceBox(QStringLiteral("b_stopbits"), choices::stopBits(), displayPanel);
    b_parity = choiceBox(QStringLiteral("b_parity"), choices::parities(), displayPanel);
    b_flowcontrol = choiceBox(QStringLiteral("b_flowcontrol"), choices::flowControls(), displayPanel);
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

void TParametreler_Form::setTabOrder()
{
    const QList<QWidget *> order = {
        pages,      ParamList,  karMarji,   bfYazici,   tusEn,         tusBoy,
        cOnOff,     cModel,     b_port,     b_boudrate, b_databits,    b_stopbits,
        b_parity,   b_flowcontrol, btnKasaAcik, btnKasaKapali, teraziOnOff, t_gramaj,
        TeraziMarka, t_Port,    t_boudrate, t_databits, t_stopbits,    btnPost,
        btnVazgec,
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TParametreler_Form::connectControls()
{
    connect(ParamList, &QListWidget::itemChanged, this, &TParametreler_Form::ParamListChange);

    connect(karMarji, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!showing_)
            settings_.profitMargin = value;
    });
    connect(bfYazici, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!showing_)
            settings_.receiptPrinter = text;
    });
    connect(tusEn, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!showing_)
            settings_.keyWidth = text;
    });
    connect(tusBoy, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!showing_)
            settings_.keyHeight = text;
    });

    // Each box writes its index into the settings value, then runs what that box triggers.
    const auto bind = [this](QComboBox *box, int &target, void (TParametreler_Form::*then)()) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, &target, then](int index) {
            if (showing_)
                return;
            target = index;
            if (then)
                (this->*then)();
        });
    };
    settings::DisplaySettings &d = settings_.display;
    bind(cOnOff, d.onOff, nullptr);
    bind(cModel, d.model, &TParametreler_Form::applyDisplayPort);
    bind(b_port, d.port, &TParametreler_Form::applyDisplayPort);
    bind(b_boudrate, d.baudRate, &TParametreler_Form::applyDisplayPort);
    bind(b_databits, d.dataBits, &TParametreler_Form::applyDisplayPort);
    bind(b_stopbits, d.stopBits, &TParametreler_Form::applyDisplayPort);
    bind(b_parity, d.parity, &TParametreler_Form::applyDisplayPort);
    bind(b_flowcontrol, d.flowControl, &TParametreler_Form::applyDisplayPort);

    settings::ScaleSettings &s = settings_.scale;
    bind(t_gramaj, s.weightUnit, nullptr);
    bind(TeraziMarka, s.make, nullptr);
    bind(t_Port, s.port, &TParametreler_Form::applyScalePort);
    bind(t_boudrate, s.baudRate, &TParametreler_Form::applyScalePort);
    bind(t_databits, s.dataBits, &TParametreler_Form::applyScalePort);
    bind(t_stopbits, s.stopBits, &TParametreler_Form::applyScalePort);
    // The on/off box goes through ScaleSettings::switchTo, which may also choose a make.
    connect(teraziOnOff, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!showing_)
            teraziOnOffPropertiesChange();
    });

    connect(btnKasaAcik, &QPushButton::clicked, this, [this] {
        if (displayTester_)
            displayTester_->sendWelcome();
    });
    connect(btnKasaKapali, &QPushButton::clicked, this, [this] {
        if (displayTester_)
            displayTester_->sendClosed();
    });
    connect(btnPost, &QPushButton::clicked, this, &TParametreler_Form::btnPostClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TParametreler_Form::reject);
}

void TParametreler_Form::setPrinterSource(PrinterSource source)
{
    printerSource_ = source ? std::move(source) : PrinterSource(&PrinterChoices::fromSystem);
}

void TParametreler_Form::showSettings()
{
    showing_ = true;
    showFlags();
    karMarji->setValue(settings_.profitMargin);
    const int printer = bfYazici->findText(settings_.receiptPrinter, Qt::MatchExactly);
    bfYazici->setCurrentIndex(settings_.receiptPrinter.isEmpty() ? -1 : printer);
    tusEn->setText(settings_.keyWidth);
    tusBoy->setText(settings_.keyHeight);

    const settings::DisplaySettings &d = settings_.display;
    select(cOnOff, d.onOff);
    select(cModel, d.model);
    select(b_port, d.port);
    select(b_boudrate, d.baudRate);
    select(b_databits, d.dataBits);
    select(b_stopbits, d.stopBits);
    select(b_parity, d.parity);
    select(b_flowcontrol, d.flowControl);

    const settings::ScaleSettings &s = settings_.scale;
    select(teraziOnOff, s.onOff);
    select(t_gramaj, s.weightUnit);
    select(TeraziMarka, s.make);
    select(t_Port, s.port);
    select(t_boudrate, s.baudRate);
    select(t_databits, s.dataBits);
    select(t_stopbits, s.stopBits);
    updateScaleLineBoxes();
    showing_ = false;
}

void TParametreler_Form::showFlags()
{
    const bool wasShowing = showing_;
    showing_ = true;
    const QList<settings::FlagItem> &items = settings_.flags.items();
    if (ParamList->count() != items.size()) {
        ParamList->clear();
        for (qsizetype i = 0; i < items.size(); ++i)
            ParamList->addItem(new QListWidgetItem);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const settings::FlagItem &flagItem = items[i];
        QListWidgetItem *item = ParamList->item(static_cast<int>(i));
        if (flagItem.isHeader()) {
            item->setText(flagItem.caption.mid(2));
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
            item->setFlags(Qt::ItemIsEnabled);
            item->setData(Qt::CheckStateRole, QVariant());
            continue;
        }
        item->setText(flagItem.caption);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        if (flagItem.enabled)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(toQt(flagItem.state));
    }
    showing_ = wasShowing;
}

void TParametreler_Form::showPrinters()
{
    const PrinterChoices printers = printerSource_();
    const QString chosen =
        settings::resolveReceiptPrinter(settings_.receiptPrinter, printers.installed, printers.systemDefault);
    showing_ = true;
    bfYazici->clear();
    bfYazici->addItems(printers.installed);
    bfYazici->setCurrentIndex(bfYazici->findText(chosen, Qt::MatchExactly));
    showing_ = false;
    // What the box shows is what "Kaydet" writes and what the receipt is printed on.
    settings_.receiptPrinter = bfYazici->currentText();
}

void TParametreler_Form::updateScaleLineBoxes()
{
    const bool editable = settings_.scale.lineSettingsEditable();
    for (QComboBox *box : {t_Port, t_boudrate, t_databits, t_stopbits})
        box->setEnabled(editable);
}

void TParametreler_Form::Load()
{
    store_.load(settings_);
    showSettings();
    showPrinters();

    applyDisplayPort();
    applyScalePort();

    if (!settings_.scale.isOn()) {
        tComPort_->close();
        if (panels_)
            panels_->setScalePanelVisible(false);
    } else {
        if (panels_)
            panels_->setScalePanelVisible(true);
        QString error;
        if (!openScalePort(&error)) {
            if (panels_) {
                panels_->setScalePanelVisible(false);
                panels_->setStatusText(QStringLiteral("Teraziden %1 portundan veri alınamıyor!")
                                           .arg(choices::textAt(choices::ports(), settings_.scale.port)));
            }
        }
    }

    if (panels_) {
        panels_->setQuickSalePanelVisible(!flag(flag::HideQuickSaleKeys));
        panels_->setPicturePanelVisible(flag(flag::ShowProductPicture));
    }
    applied_ = settings_;
}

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
    try {
        store_.save(settings_);
    } catch (const util::FileError &e) {
        prompter_.errorMessage(e.message());
        return;
    }
    applied_ = settings_;
    if (panels_)
        panels_->setQuickSalePanelVisible(!flag(flag::HideQuickSaleKeys));
    accept();
}

void TParametreler_Form::reject()
{
    // Flags and boxes act the moment they change, so leaving without saving has to take them back;
    // otherwise the till would run on settings the user cancelled until the next start.
    const settings::Settings edited = settings_;
    settings_ = applied_;
    Load();
    for (const int index : {flag::HideDiscount, flag::ShowNumericKeypad, flag::ShowPurchasePrice}) {
        if (edited.flags.isChecked(index) != settings_.flags.isChecked(index))
            applyFlag(index);
    }
    QDialog::reject();
}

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
    if (showing_)
        return;
    const int index = ParamList->row(item);
    if (index < 0 || index >= settings_.flags.size() || settings_.flags.items()[index].isHeader())
        return;
    const CheckState newState = fromQt(item->checkState());
    if (newState == settings_.flags.state(index))
        return; // text or font changes also arrive here
    const QList<int> changed = settings_.flags.toggle(index, newState);
    showFlags();
    for (const int i : changed)
        applyFlag(i);
}

void TParametreler_Form::applyFlag(int index)
{
    if (!panels_)
        return;
    const bool on = flag(index);
    switch (index) {
    case flag::HideDiscount:
        panels_->setDiscountPanelVisible(!on);
        break;
    case flag::ShowPurchasePrice:
        panels_->setPurchasePriceColumnAllowed(on);
        break;
    case flag::ShowProductPicture:
        panels_->setPicturePanelVisible(on);
        break;
    case flag::ShowNumericKeypad:
        panels_->setKeypadVisible(on);
        break;
    default:
        break;
    }
}

void TParametreler_Form::applyDisplayPort()
{
    const settings::SerialPortConfig config = settings::displayPortConfig(settings_.display);
    bComPort_->setPortName(store_.serialDevicePath(config.portName));
    platform::SerialPortFactory::apply(*bComPort_, config);
}

void TParametreler_Form::applyScalePort()
{
    const settings::SerialPortConfig config = settings::scalePortConfig(settings_.scale);
    const QString device = store_.serialDevicePath(config.portName);
    if (tComPort_->isOpen() && tComPort_->portName() != device)
        tComPort_->close();
    tComPort_->setPortName(device);
    platform::SerialPortFactory::apply(*tComPort_, config);
}

bool TParametreler_Form::openScalePort(QString *errorText)
{
    if (tComPort_->isOpen())
        return true;
    if (!tComPort_->open(QIODevice::ReadWrite)) {
        *errorText = QStringLiteral("%1: %2").arg(choices::textAt(choices::ports(), settings_.scale.port),
                                                  tComPort_->errorString());
        tComPort_->close();
        return false;
    }
    // The scale talks only after it sees DTR; RTS stays low. A pseudo terminal (tests) refuses the
    // modem lines, which does not matter for reading.
    tComPort_->setDataTerminalReady(true);
    tComPort_->setRequestToSend(false);
    tComPort_->clearError();
    return true;
}

void TParametreler_Form::teraziOnOffPropertiesChange()
{
    settings_.scale.switchTo(teraziOnOff->currentIndex());
    showing_ = true;
    select(TeraziMarka, settings_.scale.make);
    showing_ = false;
    updateScaleLineBoxes();

    const bool on = settings_.scale.isOn();
    if (panels_)
        panels_->setScalePanelVisible(on);
    if (!on) {
        tComPort_->close();
        return;
    }
    QString error;
    if (!openScalePort(&error))
        prompter_.errorMessage(error);
}

} // namespace zelvio::app
