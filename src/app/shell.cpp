#include "app/shell.h"
#include "app/about_form.h"
#include "app/command_registry.h"
#include "app/counter_controller.h"
#include "app/device_setup.h"
#include "app/doviz_currency_rates.h"
#include "app/kavrena_form.h"
#include "app/maintenance_actions.h"
#include "app/parametreler_form.h"
#include "app/pole_display_adapter.h"
#include "app/program_commands.h"
#include "app/program_windows.h"
#include "app/quick_sale_keys.h"
#include "app/sale_controller.h"
#include "app/window_registry.h"
#include "counter/ui/form119.h"
#include "counter/ui/ozelean_giris.h"
#include "counter/ui/paraustu_form.h"
#include "datastore/connection_file.h"
#include "datastore/dm.h"
#include "datastore/schema_upgrade.h"
#include "devices/io/device_service.h"
#include "platform/kiosk_mode.h"
#include "platform/login_name_store.h"
#include "platform/qt_program_runner.h"
#include "platform/qt_sound_player.h"
#include "reference/ui/doviz_form.h"
#include "reference/ui/firma_bilgileri.h"
#include "sale/sale_texts.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "session/transaction_aware_prompter.h"
#include "settings/flag_list.h"
#include "ui/touch_keyboard.h"
#include "users/ui/kullanici_form.h"
#include "users/ui/kullanici_yetki_form.h"
#include "users/ui/login_form.h"
#include "users/permission_store.h"
#include "util/inifile.h"
#include "util/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QFrame>
#include <QTimer>
#include <QTranslator>

namespace zelvio::app {

namespace {

const QString splitSection = QStringLiteral("Split");
const QString splitKey = QStringLiteral("Width");
const QString basketSection = QStringLiteral("Sepet");
const QString basketKey = QStringLiteral("Layout");

} // namespace

Shell::Shell(const QString &programDir, Prompter &prompter, platform::SoundPlayer *sounds, QObject *parent)
    : QObject(parent)
    , m_dir(QDir(programDir).absolutePath())
    , m_prompter(std::make_unique<session::TransactionAwarePrompter>(prompter))
{
    m_sounds = sounds;
    if (!m_sounds) {
        m_ownSounds = std::make_unique<platform::QtSoundPlayer>();
        m_sounds = m_ownSounds.get();
    }
    endProgram = [](int code) {
        QCoreApplication::exit(code);
        std::_Exit(code);
    };
}

Shell::~Shell()
{
    // The counter works on the main window's widgets, so it goes first; the windows and the
    // commands' actions belong to the main window and go with it. The devices stop talking to the
    // screen before it goes (they close after it, with the context).
    if (m_devices)
        m_devices->disconnect(this);
    delete m_quickKeys;
    delete m_sale;
    delete m_counter;
    delete m_main;
}

QString Shell::basketLayoutFile() const { return QDir(m_dir).filePath(QStringLiteral("sepet.ini")); }
QString Shell::splitFile() const { return QDir(m_dir).filePath(QStringLiteral("split.ini")); }

datastore::ConnectionSettings Shell::connectionSettings() const { return datastore::loadConnectionSettings(m_dir); }

void Shell::createWindows()
{
    m_main = new TKavrena_Form();
    // The data module comes right after the main window, whose creation must not touch it; every box
    // it shows goes through the transaction guard.
    m_dm = std::make_unique<datastore::TDM>(*m_prompter);

    if (!m_names) {
        m_ownNames = std::make_unique<platform::QSettingsLoginNameStore>();
        m_names = m_ownNames.get();
    }
    if (!m_runner) {
        m_ownRunner = std::make_unique<platform::QtProgramRunner>(m_prompter.get());
        m_runner = m_ownRunner.get();
    }
    m_context = std::make_unique<session::AppContext>(*m_dm, *m_prompter, *m_sounds, *m_runner, m_dir);
    m_devices = std::make_unique<devices::DeviceService>();
    m_context->setDevices(m_devices.get());
    m_display = std::make_unique<PoleDisplayAdapter>(*m_context);
    // The scale's reading is data; the counter screen shows it.
    connect(&m_context->scale(), &session::ScaleWeight::changed, m_main->TeraziValue, &QLabel::setText);
    connectDevices();

    m_windowRegistry = std::make_unique<WindowRegistry>(*m_context, m_main);
    addProgramWindows(*m_windowRegistry, *m_context, *m_main, *m_names);
    m_commands = std::make_unique<CommandRegistry>(*m_context, *m_windowRegistry);
    ProgramActions actions;
    actions.closeProgram = [this] {
        if (!mayEndProgram())
            return;
        m_endConfirmed = true;
        // The end of the day keeps a copy of the shop's data; a failed backup is told and the day still ends.
        backupAtEndOfDay(*m_context, *m_main);
        m_main->close();
    };
    m_main->mayClose = [this] { return m_endConfirmed || mayEndProgram(); };
    actions.rebuildQuickSaleKeys = [this] {
        if (m_quickKeys)
            m_quickKeys->HizliSatisTuslari();
    };
    addMaintenanceActions(actions, *m_context, *m_main);
    addProgramCommands(*m_commands, actions);
    m_commands->build(*m_main->AnaToolbar, m_main->toolbarCommandsEnd);
    // After any command the cashier's keyboard goes back to the entry field, unless the receipt choice
    // is waiting for its key.
    m_commands->afterEachCommand = [this] {
        if (!m_main->panBaski->isVisible())
            m_main->eBarkod->setFocus();
    };
    connect(m_main, &TKavrena_Form::logoClicked, this, [this] { m_commands->trigger(QStringLiteral("aHakkinda")); });

    m_windowRegistry->create(startupWindows());

    m_kiosk = new platform::KioskMode(m_main, this);
    m_counter = new CounterController(*m_main, *m_context,
                                      m_windowRegistry->get<counter::TOzelEan_Giris>(QStringLiteral("TOzelEan_Giris")),
                                      m_windowRegistry->get<counter::TForm119>(QStringLiteral("TForm119")), this);
    m_counter->setCustomerDisplay(m_display.get());
    if (auto *doviz = m_windowRegistry->get<reference::TDoviz_Form>(QStringLiteral("TDoviz_Form"))) {
        m_rates = std::make_unique<DovizCurrencyRates>(*doviz);
        m_counter->setCurrencyRates(m_rates.get());
    }
    m_sale = new SaleController(
        *m_main, *m_context, *m_counter, *m_commands,
        [this] { return m_windowRegistry->get<counter::TparaustuForm>(QStringLiteral("TparaustuForm")); }, this);
    m_quickKeys = new QuickSaleKeys(*m_main, *m_context, this);
    connect(m_counter, &CounterController::touchKeyboardRequested, this, [this] { touchKeyboard().popUpFor(m_main); });
    if (users::TLogin_Form *l = login())
        connect(l, &users::TLogin_Form::touchKeyboardRequested, this, [this, l] { touchKeyboard().popUpFor(l); });
    connect(m_main, &TKavrena_Form::closing, this, &Shell::shutdown);
}

void Shell::connectDevices()
{
    session::AppContext &context = *m_context;
    // The scale's weight goes where the counter reads it. A scale that went away leaves "0.00", which
    // the counter reads as no weight, never a weight from before.
    connect(m_devices.get(), &devices::DeviceService::weightChanged, this,
            [&context](util::Quantity weight, const QString &caption) {
                context.scale().set(weight, caption.isEmpty() ? QStringLiteral("0.00") : caption);
            });
    // The saved settings drive the ports (the settings window puts its own edits on them while open).
    connect(&context.settings(), &settings::SettingsService::changed, this,
            [&context] { applySavedDeviceSettings(context); });
    // The scale is retried in the background: the counter shows it again once it is back.
    connect(m_devices.get(), &devices::DeviceService::scaleStateChanged, this, [this](devices::ScaleState state) {
        if (!m_context->settings().current().scale.isOn())
            return;
        if (state == devices::ScaleState::Connected) {
            m_main->setScalePanelVisible(true);
            if (m_main->StatusPanel->text().startsWith(QStringLiteral("Teraziden ")))
                m_main->setStatusText(QString());
        } else if (state == devices::ScaleState::Unavailable) {
            m_main->setScalePanelVisible(false);
            m_main->setStatusText(m_devices->scaleStatusText());
        }
    });
}

TParametreler_Form *Shell::parametreler() const
{
    return dynamic_cast<TParametreler_Form *>(m_windowRegistry->existing(QStringLiteral("TParametreler_Form")));
}

users::TLogin_Form *Shell::login() const
{
    return dynamic_cast<users::TLogin_Form *>(m_windowRegistry->existing(QStringLiteral("TLogin_Form")));
}

users::TKullaniciYetki_Form *Shell::permissions() const
{
    return dynamic_cast<users::TKullaniciYetki_Form *>(m_windowRegistry->existing(QStringLiteral("TKullaniciYetki_Form")));
}

ui::TouchKeyboard &Shell::touchKeyboard()
{
    if (!m_keyboard)
        m_keyboard = new ui::TouchKeyboard(m_main);
    return *m_keyboard;
}

TAboutForm *Shell::aboutForm() const { return m_windowRegistry->get<TAboutForm>(QStringLiteral("TAboutForm")); }

users::TKullanici_Form *Shell::userList() const
{
    return m_windowRegistry->get<users::TKullanici_Form>(QStringLiteral("TKullanici_Form"));
}

std::vector<QWidget *> Shell::windows() const
{
    std::vector<QWidget *> all{m_main};
    if (m_windowRegistry) {
        for (QWidget *w : m_windowRegistry->created())
            all.push_back(w);
    }
    return all;
}

void Shell::armStartup()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setInterval(50);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (!startupFirstHalf())
                return;
            if (startupSecondHalf) {
                startupSecondHalf();
            } else if (!runStartupSecondHalf(*m_main, *m_commands, *m_context, defaultStartupSteps())) {
                return;
            }
            Q_EMIT started();
        });
    }
    m_timer->start();
}

StartupSteps Shell::defaultStartupSteps()
{
    TParametreler_Form *param = parametreler();
    users::TLogin_Form *login = this->login();
    StartupSteps s;
    s.resetSaleScreen = [this] { m_counter->SatisTemizle(); };
    s.loadSettings = [param] { param->Load(); };
    s.hideTaskbar = [this] { m_kiosk->setEnabled(true); };
    s.showTaskbar = [this] { m_kiosk->leave(); };
    s.login = [this, login] {
        const bool keyboard = m_context->settings().flag(settings::flag::OnScreenKeyboard);
        login->setTouchKeyboard(keyboard);
        const bool accepted = login->Giris() == QDialog::Accepted;
        // The login's keyboard goes with it; the main window gets its own.
        if (m_keyboard)
            m_keyboard->hide();
        if (accepted && keyboard) {
            m_main->eBarkod->setFocus();
            touchKeyboard().popUpFor(m_main);
        }
        return accepted;
    };
    auto *doviz = m_windowRegistry->get<reference::TDoviz_Form>(QStringLiteral("TDoviz_Form"));
    auto *firma = m_windowRegistry->get<reference::TFirma_Bilgileri>(QStringLiteral("TFirma_Bilgileri"));
    s.loadCurrencyRates = [doviz] { doviz->DovizFirstValues(); };
    s.buildQuickSaleKeys = [this] { m_quickKeys->HizliSatisTuslari(); };
    s.resetCompany = [this, firma] { session::runCommand(*m_context, [firma] { firma->ResetForm(); }); };
    s.resetPermissions = [this] {
        // The session keeps the logged-in user's rights itself: the permission editor loading another
        // user must not change them.
        session::Session &session = m_context->session();
        QString invalid;
        session.setPermissionTest(users::loadLoginPermissions(*m_dm, session.user().name, &invalid));
        if (!invalid.isEmpty())
            m_context->prompter().errorMessage(invalid);
    };
    s.displayInUse = [this] { return m_context->settings().current().display.isOn(); };
    s.displayWelcome = [this] { m_display->greetNextCustomer(); };
    s.endProgram = endProgram;
    return s;
}

void Shell::restoreLayout()
{
    const QString layout = util::load_inifile(basketLayoutFile(), basketSection, basketKey);
    if (QFile::exists(basketLayoutFile()) && layout != QLatin1String("-1"))
        m_main->Sepet->horizontalHeader()->restoreState(QByteArray::fromBase64(layout.toLatin1()));

    if (QFile::exists(splitFile())) {
        bool ok = false;
        const int width = util::load_inifile(splitFile(), splitSection, splitKey).toInt(&ok);
        if (ok && width > 0) {
            QList<int> sizes = m_main->cxSplitter2->sizes();
            const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
            if (total > width)
                m_main->cxSplitter2->setSizes({width, total - width});
            else
                m_main->cxSplitter2->setSizes({width, m_main->hScrollBox->minimumSizeHint().width()});
            m_main->Sepet->viewport()->update();
        }
    }
    if (m_counter)
        m_counter->applyColumnVisibility();
}

void Shell::loadTranslations()
{
    // Qt's own dialogs and context menus speak Turkish like the rest of the program.
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_tr", "qt_tr"}) {
        auto *t = new QTranslator(this);
        if (t->load(QString::fromLatin1(name), path)) {
            QCoreApplication::installTranslator(t);
            m_translators.push_back(t);
        } else {
            delete t;
        }
    }
}

bool Shell::startupFirstHalf()
{
    restoreLayout();
    loadTranslations();
    if (!m_dm->open(connectionSettings())) {
        m_context->prompter().errorMessage(QStringLiteral("Veri tabanı ile bağlantı kurulamadı. ")
                                           + m_dm->MyCon.lastOpenError());
        if (endProgram)
            endProgram(1);
        return false;
    }
    // The database takes the steps of this version before anything reads it.
    const datastore::SchemaUpgrade upgrade = datastore::upgradeSchema(m_dm->MyCon.settings());
    if (!upgrade.problem.isEmpty()) {
        m_context->errorLog().write(upgrade.problem);
        m_context->prompter().errorMessage(upgrade.problem);
        if (!upgrade.usable) {
            m_dm->close();
            if (endProgram)
                endProgram(1);
            return false;
        }
    }
    return true;
}

void Shell::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Devices first: the display says the till is closed, and both ports are released (after their
    // last bytes went out) for the next start.
    if (m_context->settings().current().display.isOn())
        m_display->tillClosing();
    m_devices->closePorts();
    try {
        const QList<int> sizes = m_main->cxSplitter2->sizes();
        const int width = sizes.isEmpty() ? m_main->Sepet->width() : sizes.front();
        util::save_inifile(splitFile(), splitSection, splitKey, QString::number(width));
        // The layout file is rewritten whole, so nothing of an older layout lingers.
        QFile::remove(basketLayoutFile());
        util::save_inifile(basketLayoutFile(), basketSection, basketKey,
                           QString::fromLatin1(m_main->Sepet->horizontalHeader()->saveState().toBase64()));
    } catch (const std::exception &e) {
        reportUnhandledError(QString::fromUtf8(e.what()));
    }
    if (m_dm)
        m_dm->close();
}

bool Shell::mayEndProgram()
{
    if (!m_counter || (m_counter->basket().isEmpty() && m_counter->heldBasket().saveOrder() == 0))
        return true;
    // "Hayır" is the default: a stray click or Enter must not throw a customer's basket away.
    return m_context->prompter().questionDefaultNo(QString::fromUtf16(sale::kConfirmEndWithBasket));
}

void Shell::reportUnhandledError(const QString &message)
{
    if (m_context) {
        m_context->reportUnhandledError(message);
        return;
    }
    // Nothing is built yet, so there is no log to write to; the message at least reaches the user.
    m_prompter->errorMessage(message);
}

} // namespace zelvio::app
