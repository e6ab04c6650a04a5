#include "app/shell.h"
#include "app/about_form.h"
#include "app/counter_controller.h"
#include "counter/ui/form119.h"
#include "devices/nonplu_form.h"
#include "counter/ui/ozelean_giris.h"
#include "platform/login_name_store.h"
#include "platform/qt_program_runner.h"
#include "platform/qt_sound_player.h"
#include "users/kullanici_form.h"
#include "users/kullanici_yetki_form.h"
#include "users/login_form.h"
#include "users/permission_store.h"
#include "app/kavrena_form.h"
#include "app/parametreler_form.h"
#include "app/placeholder_forms.h"
#include "datastore/connection_file.h"
#include "datastore/dm.h"
#include "util/error_log.h"
#include "util/inifile.h"
#include "util/prompter.h"
#include "util/turkish_text.h"
#include "platform/kiosk_mode.h"
#include "settings/flag_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QTranslator>
#include <QLabel>
#include <QSerialPort>
#include <QToolButton>
#include <QLineEdit>

namespace zelvio::app {

namespace {

const QString splitSection = QStringLiteral("Split");
const QString splitKey = QStringLiteral("Width");
const QString basketSection = QStringLiteral("Sepet");
const QString basketKey = QStringLiteral("Layout");

} // namespace

Shell::Shell(const QString &programDir, Prompter &prompter, platform::SoundPlayer *sounds, QObject *parent)
    : QObject(parent), m_dir(QDir(programDir).absolutePath()), m_prompter(prompter),
      m_log(std::make_unique<util::ErrorLog>(m_dir))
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
    // The counter works on the main window's widgets, so it goes first; the windows parented to the
    // main window go with it.
    delete m_counter;
    delete m_main;
}

QString Shell::basketLayoutFile() const { return QDir(m_dir).filePath(QStringLiteral("sepet.ini")); }
QString Shell::splitFile() const { return QDir(m_dir).filePath(QStringLiteral("split.ini")); }

datastore::ConnectionSettings Shell::connectionSettings() const { return datastore::loadConnectionSettings(m_dir); }

void Shell::createWindows()
{
    m_main = new TKavrena_Form();
    m_windows.push_back(m_main);
    // The data module is created right after the main window, whose creation must not touch it.
    m_dm = new datastore::TDM(m_prompter, this);

    if (!m_names) {
        m_ownNames = std::make_unique<platform::QSettingsLoginNameStore>();
        m_names = m_ownNames.get();
    }
    if (!m_runner) {
        m_ownRunner = std::make_unique<platform::QtProgramRunner>(&m_prompter);
        m_runner = m_ownRunner.get();
    }
    auto add = [this](QWidget *w) { m_windows.push_back(w); };
    add(new Turunler_Form(m_main));
    add(new TurunGiris_Form(m_main));
    add(new TKDV_Form(m_main));
    add(new TBirim_Form(m_main));
    add(new TMarka_Form(m_main));
    add(new TDoviz_Form(m_main));
    auto *nplu = new devices::TNonPlu_Form(*m_dm, m_prompter, m_main);
    add(nplu);
    m_openers.insert(nplu->objectName(), [nplu] { nplu->Giris(); });
    add(new TFirma_Bilgileri(m_main));
    m_login = new users::TLogin_Form(*m_dm, m_prompter, *m_names, *m_runner, m_dir, m_main);
    add(m_login);
    // The user list opens the permission editor, so the editor exists first; the list keeps its place.
    m_yetki = new users::TKullaniciYetki_Form(*m_dm, m_prompter, m_main);
    m_users = new users::TKullanici_Form(*m_dm, m_prompter, *m_yetki, m_main);
    add(m_users);
    add(m_yetki);
    add(new TKayitBilgi_Form(m_main));
    m_param = new TParametreler_Form(m_dir, m_main, m_prompter, m_main);
    add(m_param);
    auto *quantityDialog = new counter::TOzelEan_Giris(m_main);
    add(quantityDialog);
    add(new TFis_Form(m_main));
    add(new TFisGiris_Form(m_main));
    m_about = new TAboutForm(m_main);
    add(m_about);
    add(new TVtFilter_Form(m_main));
    add(new TmStringForm(m_main));
    add(new TmFloatForm(m_main));
    add(new TmIntegerForm(m_main));
    add(new TmDateForm(m_main));
    add(new TmDateTimeForm(m_main));
    add(new TmListLinkForm(m_main));
    add(new TmComboForm(m_main));
    add(new TurunHareket_Form(m_main));
    add(new TIslemSil_Form(m_main));
    add(new TFiyatGuncelle_Form(m_main));
    add(new TYeniFiyat_Form(m_main));
    add(new TEtiketAyar_Form(m_main));
    add(new TparaustuForm(m_main));
    add(new TPDT_EnvanterForm(m_main));
    add(new Tplasiyer_form(m_main));
    add(new TTopluEtiket_Form(m_main));
    add(new TfEtiketBaski(m_main));
    add(new TfRaporTasarla(m_main));
    add(new TfXLSStokAL(m_main));
    add(new TkodaraForm(m_main));
    auto *notice = new counter::TForm119(m_main);
    add(notice);

    connect(m_main->aHakkinda, &QAction::triggered, m_about, &TAboutForm::Giris);
    connect(m_main->aParametreler, &QAction::triggered, m_param, &TParametreler_Form::Giris);
    connect(m_main->aKullaniciTanimlari, &QAction::triggered, m_users, &users::TKullanici_Form::Giris);
    wireCommands();
    m_kiosk = new platform::KioskMode(m_main, this);
    m_counter = new CounterController(*m_main, *m_dm, m_param->settings(), m_prompter, *m_sounds, m_dir,
                                      quantityDialog, notice, this);
    connect(m_main, &TKavrena_Form::closing, this, &Shell::shutdown);
}

QWidget *Shell::window(const QString &className) const
{
    for (QWidget *w : m_windows) {
        if (w->objectName() == className)
            return w;
    }
    return nullptr;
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
            } else if (!runStartupSecondHalf(*m_main, *m_dm, m_prompter, defaultStartupSteps())) {
                return;
            }
            Q_EMIT started();
        });
    }
    m_timer->start();
}

void Shell::wireCommands()
{
    const struct {
        QObject *sender;
        const char *window;
    } commands[] = {
        {m_main->btnUrunler, "Turunler_Form"},
        {m_main->btnIslemler, "TFis_Form"},
        {m_main->aSirketBilgileri, "TFirma_Bilgileri"},
        {m_main->aDovizKurlari, "TDoviz_Form"},
        {m_main->aKdvTanimlari, "TKDV_Form"},
        {m_main->aBirimTanimlari, "TBirim_Form"},
        {m_main->aMarkaTanimlari, "TMarka_Form"},
        {m_main->aPlasiyerTanimlari, "Tplasiyer_form"},
        {m_main->aNPluBarkodTanimlari, "TNonPlu_Form"},
        {m_main->aSM300, ""},
        {m_main->aLS2, ""},
        {m_main->aCAS, ""},
        {m_main->aEtiketAyari, "TEtiketAyar_Form"},
        {m_main->aTopluEtiketBaski, "TTopluEtiket_Form"},
        {m_main->aFiyatGuncelle, "TFiyatGuncelle_Form"},
        {m_main->aTumIslemleriSil, "TIslemSil_Form"},
        {m_main->aExcelStokYukle, "TfXLSStokAL"},
        {m_main->aEnvanter, "TPDT_EnvanterForm"},
    };
    for (const auto &c : commands) {
        const QString name = QString::fromLatin1(c.window);
        auto open = [this, name] { openWindow(name); };
        if (auto *a = qobject_cast<QAction *>(c.sender))
            connect(a, &QAction::triggered, this, open);
        else if (auto *b = qobject_cast<QToolButton *>(c.sender))
            connect(b, &QToolButton::clicked, this, open);
    }
    connect(m_main, &TKavrena_Form::logoClicked, m_about, &TAboutForm::Giris);
    for (QAction *report : m_main->reportActions)
        connect(report, &QAction::triggered, this, [this] { openWindow(QString()); });
}

void Shell::openWindow(const QString &className)
{
    const auto opener = m_openers.constFind(className);
    if (opener == m_openers.cend())
        m_prompter.normalMessage(QStringLiteral("Bu bölüm bu sürümde henüz kullanılamıyor."));
    else
        (*opener)();
    m_main->eBarkod->setFocus();
}

StartupSteps Shell::defaultStartupSteps()
{
    StartupSteps s;
    s.resetSaleScreen = [this] { m_counter->SatisTemizle(); };
    s.loadSettings = [this] { m_param->Load(); };
    s.flag = [this](int n) { return m_param->flag(n); };
    s.hideTaskbar = [this] { m_kiosk->setEnabled(true); };
    s.showTaskbar = [this] { m_kiosk->leave(); };
    s.login = [this] {
        m_login->setTouchKeyboard(m_param->flag(settings::flag::OnScreenKeyboard));
        if (m_login->Giris() != QDialog::Accepted)
            return false;
        m_yetki->setLoginUserName(m_login->userName());
        return true;
    };
    s.loggedInUser = [this] { return m_login->userName(); };
    s.upperCase = &util::UpperCaseEx;
    s.resetPermissions = [this] {
        try {
            m_yetki->Reset();
        } catch (const users::InvalidPermissionData &e) {
            // What could be placed still counts; the rest reads as allowed.
            m_prompter.errorMessage(e.text());
        }
    };
    s.permission = [this](const QString &path) { return m_yetki->SetYetki(path); };
    s.displayInUse = [this] { return m_param->settings().display.isOn(); };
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
        m_prompter.errorMessage(QStringLiteral("Veri tabanı ile bağlantı kurulamadı. ") + m_dm->MyCon.lastOpenError());
        if (endProgram)
            endProgram(1);
        return false;
    }
    return true;
}

void Shell::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Devices first: the scale's port is released for the next start.
    if (m_param && m_param->settings().scale.isOn() && m_param->tComPort() && m_param->tComPort()->isOpen())
        m_param->tComPort()->close();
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

void Shell::reportUnhandledError(const QString &message)
{
    try {
        m_log->write(message);
    } catch (const std::exception &e) {
        m_prompter.errorMessage(QString::fromUtf8(e.what()));
    }
    m_prompter.errorMessage(message);
}

} // namespace zelvio::app
