/*
 * Edits one in-memory template, m_template, through a tree, a property table and an XML editor,
 * and lays it out as a preview. Tree items carry index paths into m_template, so a change to its
 * structure has to be followed by rebuildTree before a path is read again. Edits end in
 * templateChanged, which marks the template modified and refreshes the XML or preview tab if it is
 * showing; a hidden tab catches up when it is opened. Loading and saving reset the modified mark,
 * and closing asks about unsaved changes.
 */
#include "reportengine/ui/rapor_tasarla.h"

#include "datastore/errors.h"
#include "reportengine/layout_run.h"
#include "reportengine/sample_data.h"
#include "reportengine/template_properties.h"
#include "reportengine/template_xml.h"
#include "reportengine/ui/file_chooser.h"
#include "reportengine/ui/page_view.h"

#include "util/prompter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zelvio::reportengine::ui {

namespace {

// The preview shows the first pages only: enough to judge a layout, quick with real data too.
constexpr int kPreviewPages = 20;
// Tab indexes; they must match the order of the addTab calls in the constructor, since the
// tab-change handler and templateChanged compare them with the current index.
constexpr int kTabProperties = 0;
constexpr int kTabXml = 1;
constexpr int kTabPreview = 2;
const QString kFilter = QStringLiteral("Rapor şablonları (*.fr3)");

// There is no default case, so a compiler that checks enum switches can point out a newly added
// kind; a value without a case gets an empty label.
QString bandLabel(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle:
        return QStringLiteral("Rapor başlığı");
    case BandKind::PageHeader:
        return QStringLiteral("Sayfa başlığı");
    case BandKind::GroupHeader:
        return QStringLiteral("Grup başlığı");
    case BandKind::MasterData:
        return QStringLiteral("Ana veri");
    case BandKind::DetailData:
        return QStringLiteral("Detay veri");
    case BandKind::GroupFooter:
        return QStringLiteral("Grup altı");
    case BandKind::ReportSummary:
        return QStringLiteral("Rapor özeti");
    case BandKind::PageFooter:
        return QStringLiteral("Sayfa altı");
    }
    return QString();
}

QString objectLabel(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text:
        return QStringLiteral("Metin");
    case ObjectKind::Barcode:
        return QStringLiteral("Barkod");
    case ObjectKind::Picture:
        return QStringLiteral("Resim");
    case ObjectKind::Line:
        return QStringLiteral("Çizgi");
    case ObjectKind::Chart:
        return QStringLiteral("Grafik");
    }
    return QString();
}

} // namespace

// Builds the widgets first and connects signals last, so filling the tabs does not reach handlers
// whose widgets do not exist yet. Widgets are owned by their Qt parents, so nothing here is
// deleted by hand.
TfRaporTasarla::TfRaporTasarla(Prompter &prompter, QWidget *parent, CommandBoundary boundary)
    : QDialog(parent), m_prompter(prompter), m_boundary(std::move(boundary))
{
    setObjectName(QStringLiteral("TfRaporTasarla"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1100, 760);

    btnAc = new QPushButton(QStringLiteral("Aç"), this);
    btnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    btnFarkliKaydet = new QPushButton(QStringLiteral("Farklı Kaydet"), this);
    btnMetinEkle = new QPushButton(QStringLiteral("Metin Ekle"), this);
    btnSil = new QPushButton(QStringLiteral("Sil"), this);
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    // Push buttons in a QDialog are auto-default, so Enter pressed in the dialog could trigger one
    // of them; that is switched off here and for btnXmlUygula below.
    for (QPushButton *b : {btnAc, btnKaydet, btnFarkliKaydet, btnMetinEkle, btnSil, btnKapat})
        b->setAutoDefault(false);
    btnKaydet->setShortcut(QKeySequence::Save);
    auto *tools = new QHBoxLayout;
    tools->addWidget(btnAc);
    tools->addWidget(btnKaydet);
    tools->addWidget(btnFarkliKaydet);
    tools->addSpacing(16);
    tools->addWidget(btnMetinEkle);
    tools->addWidget(btnSil);
    tools->addStretch();
    tools->addWidget(btnKapat);

    trNesneler = new QTreeWidget(this);
    trNesneler->setHeaderLabel(QStringLiteral("Bantlar ve nesneler"));

    tblOzellikler = new QTableWidget(0, 2, this);
    tblOzellikler->setHorizontalHeaderLabels({QStringLiteral("Özellik"), QStringLiteral("Değer")});
    tblOzellikler->horizontalHeader()->setStretchLastSection(true);
    tblOzellikler->verticalHeader()->hide();

    edXml = new QPlainTextEdit(this);
    edXml->setLineWrapMode(QPlainTextEdit::NoWrap);
    edXml->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    btnXmlUygula = new QPushButton(QStringLiteral("XML'i Uygula"), this);
    btnXmlUygula->setAutoDefault(false);
    auto *xmlPage = new QWidget(this);
    auto *xmlLayout = new QVBoxLayout(xmlPage);
    xmlLayout->setContentsMargins(0, 0, 0, 0);
    xmlLayout->addWidget(edXml, 1);
    xmlLayout->addWidget(btnXmlUygula, 0, Qt::AlignRight);

    onizleme = new PageView(this);
    onizlemeAlani = new QScrollArea(this);
    onizlemeAlani->setWidget(onizleme);
    onizlemeAlani->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    onizlemeAlani->setBackgroundRole(QPalette::Dark);
    lOnizleme = new QLabel(this);
    lOnizleme->setWordWrap(true);
    btnOncekiSayfa = new QToolButton(this);
    btnOncekiSayfa->setText(QStringLiteral("<"));
    btnSonrakiSayfa = new QToolButton(this);
    btnSonrakiSayfa->setText(QStringLiteral(">"));
    auto *previewPage = new QWidget(this);
    auto *previewLayout = new QVBoxLayout(previewPage);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    auto *previewTools = new QHBoxLayout;
    previewTools->addWidget(btnOncekiSayfa);
    previewTools->addWidget(btnSonrakiSayfa);
    previewTools->addWidget(lOnizleme, 1);
    previewLayout->addLayout(previewTools);
    previewLayout->addWidget(onizlemeAlani, 1);

    tabs = new QTabWidget(this);
    tabs->addTab(tblOzellikler, QStringLiteral("Özellikler"));
    tabs->addTab(xmlPage, QStringLiteral("XML"));
    tabs->addTab(previewPage, QStringLiteral("Önizleme"));

    auto *split = new QSplitter(this);
    split->addWidget(trNesneler);
    split->addWidget(tabs);
    // Extra width goes to the tabs on the right; the starting sizes 320 and 780 add up to the 1100
    // the dialog is resized to.
    split->setStretchFactor(1, 1);
    split->setSizes({320, 780});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(split, 1);

    connect(btnAc, &QPushButton::clicked, this, &TfRaporTasarla::btnAcClick);
    connect(btnKaydet, &QPushButton::clicked, this, &TfRaporTasarla::btnKaydetClick);
    connect(btnFarkliKaydet, &QPushButton::clicked, this, &TfRaporTasarla::btnFarkliKaydetClick);
    connect(btnMetinEkle, &QPushButton::clicked, this, &TfRaporTasarla::btnMetinEkleClick);
    connect(btnSil, &QPushButton::clicked, this, &TfRaporTasarla::btnSilClick);
    // reject() ends in done(), so Kapat goes through the same question about unsaved changes as
    // Esc does.
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnXmlUygula, &QPushButton::clicked, this, &TfRaporTasarla::btnXmlUygulaClick);
    connect(trNesneler, &QTreeWidget::currentItemChanged, this, [this] { showProperties(); });
    connect(tblOzellikler, &QTableWidget::itemChanged, this, &TfRaporTasarla::propertyEdited);
    // Brings the newly opened tab up to date, because templateChanged refreshes only the tab that
    // is showing at the time of an edit.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == kTabXml)
            refreshXml();
        else if (tab == kTabPreview)
            refreshPreview();
    });
    connect(btnOncekiSayfa, &QToolButton::clicked, this, [this] { showPreviewPage(onizleme->page() - 1); });
    connect(btnSonrakiSayfa, &QToolButton::clicked, this, [this] { showPreviewPage(onizleme->page() + 1); });
    // Single shot, and start() on a running timer begins the wait again, so a burst of edits gives
    // one layout: edits at 0, 200 and 400 ms lead to one refresh at about 700 ms.
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(300);
    connect(&m_previewTimer, &QTimer::timeout, this, &TfRaporTasarla::refreshPreview);
    updateTitle();
}

// Defined here because the header only forward-declares FileChooser, and destroying m_ownChooser
// needs the complete type.
TfRaporTasarla::~TfRaporTasarla() = default;

int TfRaporTasarla::Giris(QWidget *parentForm, const QString &fname)
{
    // Passing the current window flags keeps this a separate window; setParent with the parent
    // alone would reset them and embed the dialog in the parent.
    if (parentForm && parentForm != parentWidget())
        setParent(parentForm, windowFlags());
    if (!QFileInfo(fname).isFile()) {
        m_prompter.errorMessage(QString::fromUtf16(kTemplateNotFound));
        return 0;
    }
    if (!openTemplate(fname))
        return 0;
    return exec();
}

// Reads the whole file before touching the editor, so a file that fails to load leaves the current
// template, file name and modified mark as they were.
bool TfRaporTasarla::openTemplate(const QString &path)
{
    TemplateReadResult r = readTemplateFile(path);
    if (!r.report) {
        m_prompter.errorMessage(r.error);
        return false;
    }
    setTemplate(std::move(*r.report), path);
    return true;
}

// Names are matched without regard to case, as in buildPreview, so setting "Kalem" and then
// "KALEM" replaces the source instead of adding a second one. The open preview is not rebuilt; the
// new source is used the next time one is built.
void TfRaporTasarla::setDataSource(const QString &name, std::shared_ptr<DataSource> source)
{
    for (auto &[n, s] : m_data) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            s = std::move(source);
            return;
        }
    }
    m_data.emplace_back(name, std::move(source));
}

// Takes over a freshly loaded template as unmodified. The preview is laid out now only if its tab
// is showing, as that is the costly part; otherwise opening the tab does it.
void TfRaporTasarla::setTemplate(ReportTemplate report, const QString &fileName)
{
    m_template = std::move(report);
    m_fileName = fileName;
    m_modified = false;
    rebuildTree();
    refreshXml();
    if (tabs->currentIndex() == kTabPreview)
        refreshPreview();
    updateTitle();
}

void TfRaporTasarla::updateTitle()
{
    QString title = QString::fromUtf16(kDesignerCaption);
    if (!m_fileName.isEmpty())
        title += QStringLiteral(" - ") + QFileInfo(m_fileName).fileName();
    if (m_modified)
        title += QStringLiteral(" *");
    setWindowTitle(title);
}

void TfRaporTasarla::setModified(bool modified)
{
    m_modified = modified;
    updateTitle();
}

// Recreates the whole tree from m_template and selects the item at `select`. A path that matches
// nothing, as can happen after applied XML has fewer bands, leaves the report root selected.
void TfRaporTasarla::rebuildTree(const Path &select)
{
    // clear() and setCurrentItem() would otherwise emit currentItemChanged and run showProperties
    // on a half-built tree; the single explicit call at the end takes their place.
    const QSignalBlocker block(trNesneler);
    trNesneler->clear();
    auto item = [](QTreeWidgetItem *parent, const QString &text, const Path &p) {
        auto *i = new QTreeWidgetItem(parent, {text});
        // The item's indexes into m_template, with -1 for levels that do not apply: {0, 2, -1} is
        // the third band of the first page and {-1, -1, -1} the report. selectedPath reads them
        // back.
        i->setData(0, Qt::UserRole, QVariantList{p.page, p.band, p.object});
        return i;
    };
    auto *root = new QTreeWidgetItem(trNesneler, {QStringLiteral("Rapor: %1").arg(m_template.title)});
    root->setData(0, Qt::UserRole, QVariantList{-1, -1, -1});
    QTreeWidgetItem *selected = root;
    for (int p = 0; p < int(m_template.pages.size()); ++p) {
        const ReportPage &page = m_template.pages[size_t(p)];
        QTreeWidgetItem *pi = item(root, QStringLiteral("Sayfa: %1").arg(page.name), {p, -1, -1});
        // The check that deeper indexes are negative keeps a page from being chosen when the path
        // names one of its bands; the band check below does the same for objects.
        if (select.page == p && select.band < 0)
            selected = pi;
        for (int b = 0; b < int(page.bands.size()); ++b) {
            const Band &band = page.bands[size_t(b)];
            QTreeWidgetItem *bi = item(pi, QStringLiteral("%1: %2").arg(bandLabel(band.kind), band.name), {p, b, -1});
            if (select.page == p && select.band == b && select.object < 0)
                selected = bi;
            for (int o = 0; o < int(band.objects.size()); ++o) {
                const ReportObject &obj = band.objects[size_t(o)];
                QTreeWidgetItem *oi = item(bi, QStringLiteral("%1: %2").arg(objectLabel(obj.kind), obj.name), {p, b, o});
                if (select.page == p && select.band == b && select.object == o)
                    selected = oi;
            }
        }
    }
    trNesneler->expandAll();
    trNesneler->setCurrentItem(selected);
    showProperties();
}

// With no current item, or data of an unexpected shape, this gives the default path of three -1
// values, which callers treat as the report itself.
TfRaporTasarla::Path TfRaporTasarla::selectedPath() const
{
    const QTreeWidgetItem *item = trNesneler->currentItem();
    if (!item)
        return {};
    const QVariantList v = item->data(0, Qt::UserRole).toList();
    if (v.size() != 3)
        return {};
    return {v[0].toInt(), v[1].toInt(), v[2].toInt()};
}

// Searches in document order, a page before its bands and a band before its objects, ignoring
// case; with duplicate names the first match wins. When nothing matches, the selection stays as it
// was.
bool TfRaporTasarla::selectItem(const QString &name)
{
    if (name.isEmpty()) {
        rebuildTree();
        return true;
    }
    for (int p = 0; p < int(m_template.pages.size()); ++p) {
        const ReportPage &page = m_template.pages[size_t(p)];
        if (page.name.compare(name, Qt::CaseInsensitive) == 0) {
            rebuildTree({p, -1, -1});
            return true;
        }
        for (int b = 0; b < int(page.bands.size()); ++b) {
            const Band &band = page.bands[size_t(b)];
            if (band.name.compare(name, Qt::CaseInsensitive) == 0) {
                rebuildTree({p, b, -1});
                return true;
            }
            for (int o = 0; o < int(band.objects.size()); ++o) {
                if (band.objects[size_t(o)].name.compare(name, Qt::CaseInsensitive) == 0) {
                    rebuildTree({p, b, o});
                    return true;
                }
            }
        }
    }
    return false;
}

// Picks the property list by the deepest index set in the selected path, so the order of the
// checks matters: page, then band, then object. The indexes are used without range checks and rely
// on the tree matching m_template.
void TfRaporTasarla::showProperties()
{
    const Path p = selectedPath();
    QList<Property> props;
    if (p.page < 0)
        props = reportProperties(m_template);
    else if (p.band < 0)
        props = pageProperties(m_template.pages[size_t(p.page)]);
    else if (p.object < 0)
        props = bandProperties(m_template.pages[size_t(p.page)].bands[size_t(p.band)]);
    else
        props = objectProperties(m_template.pages[size_t(p.page)].bands[size_t(p.band)].objects[size_t(p.object)]);
    // Filling cells makes the table emit itemChanged; this flag lets propertyEdited tell that from
    // an edit by the user.
    m_filling = true;
    tblOzellikler->setRowCount(int(props.size()));
    for (int row = 0; row < int(props.size()); ++row) {
        auto *name = new QTableWidgetItem(props[row].name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        tblOzellikler->setItem(row, 0, name);
        auto *value = new QTableWidgetItem(props[row].value);
        QFont f = value->font();
        // Values that differ from the default stand out in bold.
        f.setBold(!props[row].isDefault);
        value->setFont(f);
        tblOzellikler->setItem(row, 1, value);
    }
    m_filling = false;
    // Deleting needs an object. Adding text needs a band, which is also set when an object in it
    // is selected.
    btnSil->setEnabled(p.object >= 0);
    btnMetinEkle->setEnabled(p.band >= 0);
}

void TfRaporTasarla::propertyEdited(QTableWidgetItem *item)
{
    if (m_filling || !item || item->column() != 1)
        return;
    const QTableWidgetItem *name = tblOzellikler->item(item->row(), 0);
    if (!name)
        return;
    const QString property = name->text();
    const QString value = item->text();
    // Setting the property rebuilds the table; do it once the table has finished with this edit.
    QTimer::singleShot(0, this, [this, property, value] { setSelectedProperty(property, value); });
}

// Applies the value to whatever the tree has selected at the time of the call. After a refusal the
// table is filled again, so the rejected text gives way to the stored value, and the template is
// not marked as modified.
bool TfRaporTasarla::setSelectedProperty(const QString &property, const QString &value)
{
    const Path p = selectedPath();
    QString error;
    bool ok = false;
    if (p.page < 0)
        ok = setReportProperty(m_template, property, value, &error);
    else if (p.band < 0)
        ok = setPageProperty(m_template.pages[size_t(p.page)], property, value, &error);
    else if (p.object < 0)
        ok = setBandProperty(m_template.pages[size_t(p.page)].bands[size_t(p.band)], property, value, &error);
    else
        ok = setObjectProperty(m_template.pages[size_t(p.page)].bands[size_t(p.band)].objects[size_t(p.object)], property, value, &error);
    if (!ok) {
        m_prompter.errorMessage(error);
        showProperties();
        return false;
    }
    // Names and kinds show in the tree.
    if (property == u"name" || property == u"kind" || property == u"title")
        rebuildTree(p);
    else
        showProperties();
    templateChanged();
    return true;
}

// The common last step of an edit. XML is rewritten at once, while the preview waits for the timer
// because laying out pages takes longer.
void TfRaporTasarla::templateChanged()
{
    setModified(true);
    if (tabs->currentIndex() == kTabXml)
        refreshXml();
    if (tabs->currentIndex() == kTabPreview)
        m_previewTimer.start();
}

// Replaces the editor's whole text, so XML typed there becomes part of the template only through
// btnXmlUygulaClick.
void TfRaporTasarla::refreshXml() { edXml->setPlainText(QString::fromUtf8(writeTemplate(m_template))); }

// Parses the typed text into a separate result first; on an error both the template and the typed
// text stay, so the user can correct it. On success the old selection is looked up by index in the
// new structure, and the editor text is rewritten from the parsed template.
void TfRaporTasarla::btnXmlUygulaClick()
{
    TemplateReadResult r = readTemplate(edXml->toPlainText().toUtf8(), QFileInfo(m_fileName).fileName());
    if (!r.report) {
        m_prompter.errorMessage(r.error);
        return;
    }
    const Path p = selectedPath();
    m_template = std::move(*r.report);
    rebuildTree(p);
    templateChanged();
}

void TfRaporTasarla::btnMetinEkleClick()
{
    Path p = selectedPath();
    if (p.band < 0)
        return;
    Band &band = m_template.pages[size_t(p.page)].bands[size_t(p.band)];
    int n = 1;
    // Takes the lowest free number across the whole template, not just this band: with Memo1 and
    // Memo3 present the new object becomes Memo2.
    while (m_template.findObject(QStringLiteral("Memo%1").arg(n)))
        ++n;
    ReportObject o;
    o.name = QStringLiteral("Memo%1").arg(n);
    o.width = 30;
    o.height = 5;
    o.text = QStringLiteral("Metin");
    band.objects.push_back(o);
    // push_back put the object last in the band, so its index is the new size minus one; the
    // rebuild then selects it for editing.
    p.object = int(band.objects.size()) - 1;
    rebuildTree(p);
    templateChanged();
}

void TfRaporTasarla::btnSilClick()
{
    Path p = selectedPath();
    if (p.object < 0)
        return;
    Band &band = m_template.pages[size_t(p.page)].bands[size_t(p.band)];
    if (!m_prompter.questionDefaultNo(QStringLiteral("%1 nesnesi silinecek onaylıyor musunuz?").arg(band.objects[size_t(p.object)].name)))
        return;
    band.objects.erase(band.objects.begin() + p.object);
    // The object is gone, so its index would now point at the next one or past the end; -1 selects
    // the band instead.
    p.object = -1;
    rebuildTree(p);
    templateChanged();
}

// Takes over the new path and clears the modified mark only after a successful write, so a failed
// save leaves the designer tied to its previous file with the changes still pending.
bool TfRaporTasarla::saveTo(const QString &path)
{
    // A template the engine would refuse to load is not written over a working one.
    const QString invalid = validateTemplate(m_template);
    if (!invalid.isEmpty()) {
        m_prompter.errorMessage(QStringLiteral("Şablon kaydedilmedi: %1").arg(invalid));
        return false;
    }
    QString error;
    if (!writeTemplateFile(m_template, path, &error)) {
        m_prompter.errorMessage(error);
        return false;
    }
    m_fileName = path;
    setModified(false);
    return true;
}

// A false result, whether from a failed write or a cancelled file dialog, makes btnAcClick and
// done() stop instead of dropping the changes.
bool TfRaporTasarla::btnKaydetClick()
{
    if (m_fileName.isEmpty())
        return btnFarkliKaydetClick();
    return saveTo(m_fileName);
}

bool TfRaporTasarla::btnFarkliKaydetClick()
{
    // A chooser set by the caller is used if there is one. Otherwise a Qt one is created on first
    // use and kept: m_ownChooser owns it and m_chooser merely points to it.
    if (!m_chooser) {
        m_ownChooser = std::make_unique<QtFileChooser>();
        m_chooser = m_ownChooser.get();
    }
    QString path = m_chooser->saveFileName(this, QStringLiteral("Farklı Kaydet"), m_fileName, kFilter);
    if (path.isEmpty())
        return false;
    // "fatura" becomes "fatura.fr3", while "fatura.FR3" stays as typed.
    if (!path.endsWith(QStringLiteral(".fr3"), Qt::CaseInsensitive))
        path += QStringLiteral(".fr3");
    return saveTo(path);
}

void TfRaporTasarla::btnAcClick()
{
    if (!m_chooser) {
        m_ownChooser = std::make_unique<QtFileChooser>();
        m_chooser = m_ownChooser.get();
    }
    // Opening stops only if the user wants to save and the save does not succeed. After a "no" the
    // edited template still stays until another one has loaded, so cancelling the file dialog
    // loses nothing.
    if (m_modified && m_prompter.question(QStringLiteral("Şablondaki değişiklikler kaydedilsin mi?")) && !btnKaydetClick())
        return;
    const QString path = m_chooser->openFileName(this, QStringLiteral("Aç"), QFileInfo(m_fileName).absolutePath(), kFilter);
    if (!path.isEmpty())
        openTemplate(path);
}

// Runs from the timer, on opening the tab and after loading. Without a boundary it catches
// exceptions itself, as one must not escape into Qt's event loop.
void TfRaporTasarla::refreshPreview()
{
    // This refresh covers any edit still waiting for the timer, which would otherwise lay out the
    // same template again.
    m_previewTimer.stop();
    bool built = false;
    if (m_boundary) {
        built = m_boundary([this] { buildPreview(); });
    } else {
        try {
            buildPreview();
            built = true;
        } catch (const datastore::SilentAbort &) {
            // The data module has told the user already.
        } catch (const std::exception &e) {
            m_prompter.errorMessage(QString::fromUtf8(e.what()));
        }
    }
    // Reached when the work was interrupted, not when the layout itself reported an error:
    // buildPreview then returns normally and its own message stays in the label.
    if (!built) {
        m_preview.reset();
        onizleme->setReport(nullptr);
        lOnizleme->setText(QString::fromUtf16(kPreviewFailed));
    }
}

// Lays out a copy of the template in one go and puts the result into the page view. Opening a
// source may throw; refreshPreview or the boundary deals with that.
void TfRaporTasarla::buildPreview()
{
    LayoutInput input;
    input.report = m_template;
    input.now = QDateTime::currentDateTime();
    input.baseFolder = QFileInfo(m_fileName).absolutePath();
    const SampleData sample = sampleDataFor(m_template);
    input.variables = sample.variables;
    // The input holds plain pointers to the sources; m_data and the local `sample` own them, and
    // `sample` is declared before `run` so that it outlives it.
    for (const auto &[name, source] : m_data) {
        source->open();
        input.sources.emplace_back(name, source.get());
    }
    for (const auto &[name, source] : sample.sources) {
        // Sample rows stand in only for sources the caller has not supplied, so no name is handed
        // over twice.
        const bool real = std::any_of(m_data.begin(), m_data.end(),
                                      [&](const auto &d) { return d.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (!real)
            input.sources.emplace_back(name, source.get());
    }
    LayoutRun run(std::move(input));
    while (run.step()) {
        // The page limit counts in the last pass alone; cancelling in an earlier pass would end
        // the run before the pages are laid out for good.
        if (run.progress().pass == run.progress().passes && run.progress().pages >= kPreviewPages)
            run.cancel();
    }
    if (run.failed()) {
        m_preview.reset();
        onizleme->setReport(nullptr);
        lOnizleme->setText(run.error());
        return;
    }
    // Keeps the reader's place across a refresh. With page index 7 showing and a new result of 5
    // pages, index 4 is shown; the inner qMax keeps the upper bound at 0 for an empty result.
    const int keep = qBound(0, onizleme->page(), qMax(0, run.result()->pageCount() - 1));
    m_preview = run.result();
    onizleme->setReport(m_preview);
    showPreviewPage(keep);
}

int TfRaporTasarla::previewPageCount() const { return m_preview ? m_preview->pageCount() : 0; }

// Clamps the requested index, so the arrow buttons can pass page - 1 or page + 1 unchecked.
// Without pages it does nothing and leaves the label's message in place.
void TfRaporTasarla::showPreviewPage(int page)
{
    const int count = previewPageCount();
    if (count == 0)
        return;
    page = qBound(0, page, count - 1);
    onizleme->setPage(page);
    // Indexes start at 0 and the label at 1: index 0 of 3 pages reads "Sayfa 1 / 3". From
    // kPreviewPages on, a "+" follows the count because layout is cut off there.
    lOnizleme->setText(QStringLiteral("Sayfa %1 / %2%3 (örnek veriyle)")
                           .arg(page + 1)
                           .arg(count)
                           .arg(count >= kPreviewPages ? QStringLiteral("+") : QString()));
    btnOncekiSayfa->setEnabled(page > 0);
    btnSonrakiSayfa->setEnabled(page + 1 < count);
}

// The question is asked only while the window is visible. Returning without calling QDialog::done
// keeps the dialog open when the save fails or is cancelled.
void TfRaporTasarla::done(int result)
{
    if (m_modified && isVisible()) {
        if (m_prompter.question(QStringLiteral("Şablondaki değişiklikler kaydedilsin mi?"))) {
            if (!btnKaydetClick())
                return; // stays open: nothing is lost
        }
    }
    // Cleared before closing, so a further call to done() does not ask again.
    m_modified = false;
    QDialog::done(result);
}

} // namespace zelvio::reportengine::ui
