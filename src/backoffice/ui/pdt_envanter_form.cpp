/*
 * Drives one inventory count from loading a terminal file to booking it as stock. m_count holds
 * the lines; the table model, the total box, printing and export all draw on it, the last three
 * through the filter chosen in cbFiltre. Loading resets the window, fills the count and writes the
 * unmatched barcodes to a log, after which model and total are refreshed. Work that can fail runs
 * inside session::runCommand, whose false result keeps the window open. Only a successful transfer
 * accepts the dialog.
 */
#include "backoffice/ui/pdt_envanter_form.h"
#include "ui/push_button.h"

#include "backoffice/inventory_export.h"
#include "backoffice/ui/inventory_lines_model.h"
#include "datastore/dm.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "platform/html_printing.h"
#include "platform/table_export.h"
#include "util/prompter.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zelvio::backoffice {

namespace {

// The texts are static UTF-16 or Latin-1 literals, so the struct can be copied freely and is
// converted to QString where it is used. The suffix has no leading dot; callers add it.
struct ExportFormat {
    const char16_t *caption; // the menu entry
    const char16_t *filter;
    const char *suffix;
};

ExportFormat formatOf(TPDT_EnvanterForm::ExportKind kind)
{
    switch (kind) {
    case TPDT_EnvanterForm::ExportKind::Xlsx:
        return {u"XLS Dosyası olarak", u"Excel Dosyası (*.xlsx)", "xlsx"};
    case TPDT_EnvanterForm::ExportKind::Html:
        return {u"HTML Dosyası olarak", u"HTML Dosyası (*.html *.htm)", "html"};
    case TPDT_EnvanterForm::ExportKind::Csv:
        return {u"CSV Dosyası olarak", u"CSV Dosyası (*.csv)", "csv"};
    // Odt leaves the switch and takes the return below it, so the function has a value on every
    // path while the switch still names each kind.
    case TPDT_EnvanterForm::ExportKind::Odt:
        break;
    }
    return {u"Doc Dosyası olarak", u"OpenDocument Metin (*.fodt)", "fodt"};
}

} // namespace

TPDT_EnvanterForm::TPDT_EnvanterForm(session::AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_count(context.dm().MyCon)
{
    setObjectName(QStringLiteral("TPDT_EnvanterForm"));
    setWindowTitle(QStringLiteral("Zelvio"));
    setModal(true);
    resize(980, 600);

    // The clock, log folder and print function are public members given working defaults here; a
    // caller may replace them after construction. The clock lambda asks the session at each call,
    // so it does not freeze the time at which the window was built.
    clock = [this] { return m_context.session().now(); };
    logFolder = context.programDir();
    printDocument = [this](const QString &title, const QString &html) { platform::printHtml(this, title, html); };

    pcEnvanter = new QTabWidget(this);
    pcEnvanter->setObjectName(QStringLiteral("pcEnvanter"));
    auto *page = new QWidget(pcEnvanter);
    pcEnvanter->addTab(page, QStringLiteral("ENVANTER"));

    linesModel = new InventoryLinesModel(m_count, this);
    sgEnvanter = new QTableView(page);
    sgEnvanter->setObjectName(QStringLiteral("sgEnvanter"));
    sgEnvanter->setModel(linesModel);
    sgEnvanter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgEnvanter->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgEnvanter->setSelectionMode(QAbstractItemView::SingleSelection);
    sgEnvanter->verticalHeader()->setVisible(false);
    sgEnvanter->verticalHeader()->setDefaultSectionSize(sgEnvanter->fontMetrics().height() + 8);
    // The model has kInventoryColumnCount columns but the table shows only 0 to 7; the rest stay
    // in the model, merely hidden.
    for (int c = 8; c < kInventoryColumnCount; ++c)
        sgEnvanter->setColumnHidden(c, true);
    sgEnvanter->setColumnWidth(0, 14);
    sgEnvanter->setColumnWidth(1, 130);
    sgEnvanter->setColumnWidth(2, 280);
    for (int c = 3; c <= 7; ++c)
        sgEnvanter->setColumnWidth(c, 100);

    btnDosyaYukle = ui::makeButton(page, QStringLiteral("btnDosyaYukle"), QStringLiteral("Dosya Yükle"));
    btnDisaAktar = ui::makeButton(page, QStringLiteral("btnDisaAktar"), QStringLiteral("Dışa Aktar"));
    btnYazdir = ui::makeButton(page, QStringLiteral("btnYazdir"), QStringLiteral("Yazdır"));
    auto *exportMenu = new QMenu(btnDisaAktar);
    exportMenu->setObjectName(QStringLiteral("pmDisaAktar"));
    // Builds one menu entry. The lambda handed to connect copies kind, because it runs long after
    // this helper and its references are gone.
    const auto addExport = [&](ExportKind kind, const QString &name) {
        QAction *a = exportMenu->addAction(QString::fromUtf16(formatOf(kind).caption));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, kind] { exportLines(kind); });
        return a;
    };
    aXls = addExport(ExportKind::Xlsx, QStringLiteral("aXls"));
    aHtml = addExport(ExportKind::Html, QStringLiteral("aHtml"));
    aCsv = addExport(ExportKind::Csv, QStringLiteral("aCsv"));
    aDoc = addExport(ExportKind::Odt, QStringLiteral("aDoc"));
    btnDisaAktar->setMenu(exportMenu);

    cbFiltre = new QComboBox(page);
    cbFiltre->setObjectName(QStringLiteral("cbFiltre"));
    // The order of these texts matters: currentFilter() casts the selected index straight to
    // InventoryFilter, so entry 0 must be All and the others must follow the enum.
    cbFiltre->addItems(inventoryFilterTexts());
    auto *filterLabel = new QLabel(QStringLiteral("Filtre :"), page);
    filterLabel->setBuddy(cbFiltre);

    eFarkTutar = new QLineEdit(page);
    eFarkTutar->setObjectName(QStringLiteral("eFarkTutar"));
    eFarkTutar->setReadOnly(true);
    eFarkTutar->setAlignment(Qt::AlignRight);
    auto *totalLabel = new QLabel(QStringLiteral("Fark Tutar :"), page);
    totalLabel->setBuddy(eFarkTutar);

    btnTamam = ui::makeButton(this, QStringLiteral("btnTamam"), QStringLiteral("&Tamam"));
    btnVazgec = ui::makeButton(this, QStringLiteral("btnVazgec"), QStringLiteral("Vazgeç"));

    auto *tools = new QHBoxLayout;
    tools->addWidget(btnDosyaYukle);
    tools->addWidget(btnDisaAktar);
    tools->addWidget(btnYazdir);
    tools->addStretch();
    tools->addWidget(filterLabel);
    tools->addWidget(cbFiltre);
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(totalLabel);
    totals->addWidget(eFarkTutar);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(tools);
    pageLayout->addWidget(sgEnvanter, 1);
    pageLayout->addLayout(totals);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnTamam);
    bottom->addWidget(btnVazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcEnvanter, 1);
    layout->addLayout(bottom);

    connect(btnDosyaYukle, &QPushButton::clicked, this, &TPDT_EnvanterForm::btnDosyaYukleClick);
    connect(btnYazdir, &QPushButton::clicked, this, &TPDT_EnvanterForm::btnYazdirClick);
    connect(btnTamam, &QPushButton::clicked, this, &TPDT_EnvanterForm::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TPDT_EnvanterForm::btnVazgecClick);
    connect(cbFiltre, &QComboBox::currentIndexChanged, this, &TPDT_EnvanterForm::cbFiltreChange);

    // Runs last because it touches the combo box, the model and the total box, which must all
    // exist by then.
    resetWindow();
}

int TPDT_EnvanterForm::Giris()
{
    resetWindow();
    return exec();
}

void TPDT_EnvanterForm::resetWindow()
{
    // The count is emptied before the filter and total are refreshed, so both work on the empty
    // count. With the combo box's signals blocked, cbFiltreChange does not run, and the model's
    // filter is therefore set by hand.
    m_count.clear();
    const QSignalBlocker quiet(cbFiltre);
    cbFiltre->setCurrentIndex(0);
    linesModel->setFilter(InventoryFilter::All);
    showTotal();
    // The total means nothing until a count is loaded.
    eFarkTutar->setEnabled(false);
}

InventoryFilter TPDT_EnvanterForm::currentFilter() const
{
    // A combo box without a selection reports -1; max turns that into 0, the All filter, instead
    // of a value outside the enum.
    return static_cast<InventoryFilter>(std::max(0, cbFiltre->currentIndex()));
}

void TPDT_EnvanterForm::showTotal() { eFarkTutar->setText(m_count.total(currentFilter()).toDisplay(2)); }

QString TPDT_EnvanterForm::logPath() const { return QDir(logFolder).filePath(QString::fromUtf16(kInventoryLogName)); }

void TPDT_EnvanterForm::cbFiltreChange()
{
    linesModel->setFilter(currentFilter());
    showTotal();
}

void TPDT_EnvanterForm::btnDosyaYukleClick()
{
    const QString path = m_context.prompter().openFileName(QStringLiteral("Dosya Yükle"), QString::fromUtf16(kTerminalFileFilter));
    if (!path.isEmpty())
        loadFile(path);
}

bool TPDT_EnvanterForm::loadFile(const QString &path)
{
    // The earlier count is dropped before the new file is read, so a failed load does not leave
    // old lines that could be taken for the new file's.
    resetWindow();
    std::vector<CountedBarcode> unmatched;
    const bool loaded = session::runCommand(m_context, [&] {
        // The log is rewritten at once, so it never lists the codes of an earlier file.
        writeUnmatchedLog(logPath(), {});
        // If reading or loading throws, the second log write is skipped and unmatched stays empty,
        // leaving the log already emptied above.
        unmatched = m_count.load(readTerminalFile(path));
        writeUnmatchedLog(logPath(), unmatched);
    });
    // The model is reloaded after a failure too, so the table matches whatever the count now
    // holds. Only a successful load enables the total.
    linesModel->reload();
    showTotal();
    eFarkTutar->setEnabled(loaded);
    if (loaded && !unmatched.empty() && setStatusText)
        setStatusText(QString::fromUtf16(kInventoryUnmatchedStatus));
    return loaded;
}

void TPDT_EnvanterForm::btnYazdirClick()
{
    // Only the lines passing the current filter are printed, just as in exportLines. An empty
    // printDocument makes the button do nothing rather than throw std::bad_function_call.
    const platform::ExportTable table = inventoryExportTable(m_count, currentFilter());
    session::runCommand(m_context, [&] {
        if (printDocument)
            printDocument(table.title, platform::toHtml(table));
    });
}

void TPDT_EnvanterForm::exportLines(ExportKind kind)
{
    const ExportFormat format = formatOf(kind);
    const QString suffix = QString::fromLatin1(format.suffix);
    // The suggested name is built from the suffix, for example "Envanter.xlsx" for Xlsx. An empty
    // path means the user cancelled.
    QString path = m_context.prompter().saveFileName(QStringLiteral("Dışa Aktar"), QString::fromUtf16(format.filter),
                                           QStringLiteral("Envanter.") + suffix);
    if (path.isEmpty())
        return;
    // The suffix is added only where the name has none: "Sayim" becomes "Sayim.csv" for Csv, while
    // "Sayim.txt" is kept. The format written depends on kind, not on the name.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    const platform::ExportTable table = inventoryExportTable(m_count, currentFilter());
    session::runCommand(m_context, [&] {
        switch (kind) {
        case ExportKind::Xlsx:
            platform::writeXlsx(path, table);
            break;
        case ExportKind::Html:
            platform::writeHtml(path, table);
            break;
        case ExportKind::Csv:
            platform::writeCsv(path, table);
            break;
        case ExportKind::Odt:
            platform::writeFlatOdt(path, table);
            break;
        }
    });
}

void TPDT_EnvanterForm::btnTamamClick()
{
    {
        // The filter goes back to All before the transfer, so the table shows all the lines rather
        // than a filtered part. The signal is blocked and the handler called once by hand, which
        // refreshes the view even when the index was already 0.
        const QSignalBlocker quiet(cbFiltre);
        cbFiltre->setCurrentIndex(0);
    }
    cbFiltreChange();
    // Without lines there is nothing to book, so the window simply stays open with no message.
    if (m_count.lines().empty())
        return;
    // The time is taken once, before the transfer starts, so the whole transfer gets the same
    // moment. An empty clock falls back to the system time.
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    if (!session::runCommand(m_context, [&] { m_count.transfer(now); }))
        return; // rolled back; the lines stay for another try
    m_context.prompter().normalMessage(QString::fromUtf16(kInventoryDoneMessage));
    accept();
}

void TPDT_EnvanterForm::btnVazgecClick() { reject(); }

} // namespace zelvio::backoffice
