/*
 * Lets the user choose how a label is printed and remembers part of that choice in an ini file.
 * Giris calls start, which refills the template and printer lists and restores the saved choices,
 * and then runs the dialog modally; the getters read the widgets directly, so they stay usable
 * after the dialog has closed. "Tamam" saves and closes only when a template is selected. The
 * template list has a header in row 0, and loading, saving and the name lookup all count on the
 * templates starting at row 1.
 */
#include "labels/ui/tf_etiket_baski.h"

#include "labels/label_templates.h"
#include "ui/push_button.h"
#include "util/inifile.h"
#include "util/prompter.h"
#include "util/regional_format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelvio::labels::ui {

namespace {
const QString kIniName = QStringLiteral("Parametreler.ini");
const QString kTemplateSection = QStringLiteral("BarkodSablon");
const QString kTemplateKey = QStringLiteral("fSablon");
const QString kPrinterSection = QStringLiteral("Printer");
const QString kPrinterKey = QStringLiteral("StokbarYazici");
const QString kPreviewSection = QStringLiteral("BaskiOnizleme");
const QString kPreviewKey = QStringLiteral("cOnizleme");
constexpr int kMaxCopies = 9999;

QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    // The format is read once, when the window is built; a later change of the regional format
    // does not reach an existing field.
    e->setDisplayFormat(util::RegionalFormat::program().shortDateFormat);
    return e;
}
} // namespace

TfEtiketBaski::TfEtiketBaski(Prompter &prompter, const QString &programDir, QDate today, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_programDir(programDir), m_today(today)
{
    setObjectName(QStringLiteral("TfEtiketBaski"));
    setWindowTitle(QStringLiteral(u"Etiket Baskı"));
    auto *layout = new QHBoxLayout(this);

    fSablon = new QListWidget(this);
    fSablon->setObjectName(QStringLiteral("fSablon"));
    fSablon->setMinimumWidth(220);
    layout->addWidget(fSablon, 1);

    auto *right = new QVBoxLayout;
    auto *form = new QFormLayout;
    eGirdi = new QSpinBox(this);
    eGirdi->setObjectName(QStringLiteral("eGirdi"));
    eGirdi->setRange(1, kMaxCopies);
    form->addRow(QStringLiteral(u"Kopya Sayısı"), eGirdi);
    eAciklama = new QLineEdit(this);
    eAciklama->setObjectName(QStringLiteral("eAciklama"));
    form->addRow(QStringLiteral(u"Kullanıcı Açıklama"), eAciklama);
    uretDate = dateEdit(this, QStringLiteral("uretDate"));
    form->addRow(QStringLiteral(u"Üretim Tarih"), uretDate);
    endDate = dateEdit(this, QStringLiteral("endDate"));
    form->addRow(QStringLiteral(u"Son Kullanım Tarih"), endDate);
    StokbarYazici = new QComboBox(this);
    StokbarYazici->setObjectName(QStringLiteral("StokbarYazici"));
    form->addRow(QStringLiteral(u"Barkod Yazıcısı"), StokbarYazici);
    right->addLayout(form);
    krTam = new QCheckBox(QStringLiteral(u"Tamsayı fiyatlarda sıfırları gizle"), this);
    krTam->setObjectName(QStringLiteral("krTam"));
    right->addWidget(krTam);
    cOnizleme = new QCheckBox(QStringLiteral(u"Baskı Öncesi Önizleme Yapılsın"), this);
    cOnizleme->setObjectName(QStringLiteral("cOnizleme"));
    right->addWidget(cOnizleme);
    right->addStretch();
    auto *buttons = new QHBoxLayout;
    btnTasarla = zelvio::ui::makeButton(this, QStringLiteral("btnTasarla"), QStringLiteral("Tasarla"));
    btnTamam = zelvio::ui::makeButton(this, QStringLiteral("btnTamam"), QStringLiteral("Tamam"));
    btnVazgec = zelvio::ui::makeButton(this, QStringLiteral("btnVazgec"), QStringLiteral(u"Vazgeç"));
    buttons->addWidget(btnTasarla);
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    right->addLayout(buttons);
    layout->addLayout(right);

    connect(btnTamam, &QPushButton::clicked, this, &TfEtiketBaski::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTasarla, &QPushButton::clicked, this, &TfEtiketBaski::btnTasarlaClick);
    connect(fSablon, &QListWidget::itemClicked, this, &TfEtiketBaski::templateClicked);
    // Enter in the copies field prints: the user picks a template, types the count and presses Enter.
    // Only "Tamam" may answer Enter; "Tasarla" would open the designer instead.
    btnTamam->setDefault(true);
    btnTasarla->setAutoDefault(false);
    btnVazgec->setAutoDefault(false);
}

QString TfEtiketBaski::iniFile() const { return QDir(m_programDir).filePath(kIniName); }

// Must come before start(), which fills the printer box. The flag, not the content, marks the
// lists as given, so an empty list is also taken as it is and the system is not asked.
void TfEtiketBaski::setPrinters(const QStringList &names, const QString &defaultPrinter)
{
    m_printers = names;
    m_defaultPrinter = defaultPrinter;
    m_printersSet = true;
}

bool TfEtiketBaski::start()
{
    const QString folder = labelTemplateFolder(m_programDir);
    // Checked before anything is touched, so a window that fails to start keeps its earlier
    // contents.
    if (!QDir(folder).exists()) {
        m_prompter.errorMessage(kNoTemplateFolder);
        return false;
    }
    // Copies and dates begin afresh on each start. The note and the "sıfırları gizle" box are not
    // reset here, so a window shown a second time still has them as the user left them.
    eGirdi->setValue(1);
    uretDate->setDate(m_today);
    endDate->setDate(m_today);

    fSablon->clear();
    auto *header = new QListWidgetItem(kTemplateGroupHeader, fSablon);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    // Enabled but not selectable: the header still reports clicks to templateClicked, yet the user
    // cannot select it as a template.
    header->setFlags(Qt::ItemIsEnabled);
    for (const QString &name : labelTemplateNames(folder))
        new QListWidgetItem(name, fSablon);
    // A saved index beyond the list (templates deleted since) selects nothing, so "Tamam" asks
    // instead of printing some other template.
    bool ok = false;
    // The number is a list row with the header counted. With two templates count() is 3, so 1 and
    // 2 are accepted, while 3, the header's 0 and a text that is no number leave the list without
    // a choice.
    const int saved = util::load_inifile(iniFile(), kTemplateSection, kTemplateKey).toInt(&ok);
    fSablon->setCurrentRow(-1);
    fSablon->clearSelection();
    if (ok && saved > 0 && saved < fSablon->count()) {
        fSablon->setCurrentRow(saved);
        // templateName reads the selection and not the current row, so the restored row has to be
        // selected as well.
        fSablon->item(saved)->setSelected(true);
    }
    // Never saved reads as "-1", ticked: the first label is seen before label stock is used.
    cOnizleme->setChecked(util::load_inifile(iniFile(), kPreviewSection, kPreviewKey).toInt() != 0);

    // Without setPrinters the system is asked on each start, since the flag stays false; a printer
    // installed in the meantime then appears.
    if (!m_printersSet) {
        m_printers = QPrinterInfo::availablePrinterNames();
        m_defaultPrinter = QPrinterInfo::defaultPrinterName();
    }
    StokbarYazici->clear();
    StokbarYazici->addItems(m_printers);
    const QString savedPrinter = util::load_inifile(iniFile(), kPrinterSection, kPrinterKey, QString());
    // Falls back in two steps: the saved printer, then the default one. When neither is in the
    // list, indexOf gives -1, the box shows no choice and printer() returns an empty text.
    const int at = m_printers.indexOf(savedPrinter);
    StokbarYazici->setCurrentIndex(at >= 0 ? at : m_printers.indexOf(m_defaultPrinter));
    return true;
}

// The result is either 0 from a failed start or what exec returns: the kAccepted passed to done(),
// or QDialog's own 0 after a cancel. Callers can therefore only test for kAccepted; 0 does not
// tell the two other cases apart.
int TfEtiketBaski::Giris()
{
    if (!start())
        return 0;
    eGirdi->setFocus();
    return exec();
}

// A click on the header drops the template chosen before, so "Tamam" then asks for one; the focus
// moves to the copies field. Clicks on templates need nothing here, because the list selects them
// itself.
void TfEtiketBaski::templateClicked(QListWidgetItem *item)
{
    if (fSablon->row(item) != 0)
        return;
    fSablon->setCurrentRow(-1);
    fSablon->clearSelection();
    eGirdi->setFocus();
}

// Row 0 is refused here too, so the header's text can never become a file name even if it were
// selected by code.
QString TfEtiketBaski::templateName() const
{
    const QList<QListWidgetItem *> chosen = fSablon->selectedItems();
    if (chosen.isEmpty() || fSablon->row(chosen.front()) <= 0)
        return {};
    return chosen.front()->text();
}

QString TfEtiketBaski::templatePath() const
{
    const QString name = templateName();
    // An empty name must stay an empty path; joined anyway it would give a file called just
    // ".fr3". A template "Raf" becomes "Raf.fr3" in the template folder.
    return name.isEmpty() ? QString() : QDir(labelTemplateFolder(m_programDir)).filePath(name + QStringLiteral(".fr3"));
}

int TfEtiketBaski::copies() const { return eGirdi->value(); }
QString TfEtiketBaski::note() const { return eAciklama->text(); }
QDate TfEtiketBaski::production() const { return uretDate->date(); }
QDate TfEtiketBaski::expiry() const { return endDate->date(); }
QString TfEtiketBaski::printer() const { return StokbarYazici->currentText(); }
bool TfEtiketBaski::preview() const { return cOnizleme->isChecked(); }
bool TfEtiketBaski::hideWholeCents() const { return krTam->isChecked(); }

void TfEtiketBaski::btnTamamClick()
{
    // This check also guards the save below, where front() on an empty selection would be
    // undefined.
    if (templateName().isEmpty()) {
        m_prompter.errorMessage(kChooseTemplate);
        return;
    }
    try {
        // The three choices are written one after another, so an exception leaves those already
        // written in place and skips the rest. The first template is stored as 1, matching the
        // range test in start().
        util::save_inifile(iniFile(), kTemplateSection, kTemplateKey, QString::number(fSablon->row(fSablon->selectedItems().front())));
        util::save_inifile(iniFile(), kPrinterSection, kPrinterKey, printer());
        // Written as "-1" or "0"; start() treats every number but 0 as ticked.
        util::save_inifile(iniFile(), kPreviewSection, kPreviewKey, preview() ? QStringLiteral("-1") : QStringLiteral("0"));
    } catch (const std::exception &e) {
        // The label can still be printed; only the choices are not remembered for next time.
        m_prompter.errorMessage(QString::fromUtf8(e.what()));
    }
    // Passes 6 and not QDialog::Accepted, which is 1, so code testing exec() against the Qt value
    // would take "Tamam" for a cancel.
    done(kAccepted);
}

// Without a chosen template or a designer the click does nothing. Otherwise the window stays open
// behind the designer and nothing is saved to the ini file.
void TfEtiketBaski::btnTasarlaClick()
{
    const QString path = templatePath();
    if (path.isEmpty() || !m_designer)
        return;
    m_designer(this, path);
}

} // namespace zelvio::labels::ui
