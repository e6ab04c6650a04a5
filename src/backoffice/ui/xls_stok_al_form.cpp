#include "backoffice/ui/xls_stok_al_form.h"
#include "ui/push_button.h"

#include "backoffice/stock_import.h"
#include "backoffice/ui/import_grid_model.h"
#include "backoffice/ui/mapping_row_delegate.h"
#include "datastore/dm.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "platform/spreadsheet_reader.h"
#include "util/prompter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zelvio::backoffice {

namespace {

// How often the window is let repaint during an import: often enough to look alive, seldom enough
// that a large sheet does not spend its time painting.
constexpr int repaintEveryMs = 40;
// Columns sized to their contents when a sheet is loaded; those after keep the default width.
constexpr int kSizedColumns = 64;
constexpr int kWidestColumn = 480;

} // namespace

TfXLSStokAL::TfXLSStokAL(session::AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TfXLSStokAL"));
    setWindowTitle(QString::fromUtf16(kXlsStokAlCaption));
    setModal(true);
    resize(900, 560);

    pcXls = new QTabWidget(this);
    pcXls->setObjectName(QStringLiteral("pcXls"));
    auto *page = new QWidget(pcXls);
    pcXls->addTab(page, QString::fromUtf16(kXlsStokAlTab));

    gridModel = new ImportGridModel(this);
    sgStok = new QTableView(page);
    sgStok->setObjectName(QStringLiteral("sgStok"));
    sgStok->setModel(gridModel);
    sgStok->setItemDelegate(new MappingRowDelegate(sgStok));
    // A column takes the width its field's caption needs once it is mapped; it never narrows.
    connect(gridModel, &QAbstractItemModel::dataChanged, sgStok, [this](const QModelIndex &from, const QModelIndex &to) {
        if (from.row() != 0)
            return;
        for (int c = from.column(); c <= to.column(); ++c) {
            // QTableView's own hint (the grid line included), public through the base class.
            const int need = static_cast<const QAbstractItemView *>(sgStok)->sizeHintForColumn(c);
            if (sgStok->columnWidth(c) < need)
                sgStok->setColumnWidth(c, need);
        }
    });
    sgStok->setSelectionBehavior(QAbstractItemView::SelectItems);
    sgStok->setSelectionMode(QAbstractItemView::SingleSelection);
    sgStok->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    sgStok->verticalHeader()->setDefaultSectionSize(sgStok->fontMetrics().height() + 8);

    btnDosyaYukle = ui::makeButton(page, QStringLiteral("btnDosyaYukle"), QStringLiteral("Dosya Yükle"));
    btnAktarimiBaslat = ui::makeButton(page, QStringLiteral("btnAktarimiBaslat"), QStringLiteral("Aktarımı Başlat"));
    btnKapat = ui::makeButton(this, QStringLiteral("btnKapat"), QStringLiteral("Kapa&t"));
    pbAktarim = new QProgressBar(page);
    pbAktarim->setObjectName(QStringLiteral("pbAktarim"));
    pbAktarim->setVisible(false);

    auto *tools = new QHBoxLayout;
    tools->addWidget(btnDosyaYukle);
    tools->addWidget(btnAktarimiBaslat);
    tools->addWidget(pbAktarim, 1);
    tools->addStretch();
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(tools);
    pageLayout->addWidget(sgStok, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcXls, 1);
    layout->addLayout(bottom);

    connect(btnDosyaYukle, &QPushButton::clicked, this, &TfXLSStokAL::btnDosyaYukleClick);
    connect(btnAktarimiBaslat, &QPushButton::clicked, this, &TfXLSStokAL::btnAktarimiBaslatClick);
    connect(btnKapat, &QPushButton::clicked, this, &TfXLSStokAL::close);
}

int TfXLSStokAL::Giris()
{
    gridModel->clear();
    pbAktarim->setVisible(false);
    return exec();
}

void TfXLSStokAL::btnDosyaYukleClick()
{
    if (m_importing)
        return;
    const QString path = m_context.prompter().openFileName(QStringLiteral("Dosya Yükle"), QString::fromUtf16(kXlsFileFilter));
    if (!path.isEmpty())
        loadFile(path);
}

bool TfXLSStokAL::loadFile(const QString &path)
{
    platform::SheetCells cells;
    if (!session::runCommand(m_context, [&] { cells = platform::readFirstSheet(path); }))
        return false;
    gridModel->setSheet(cells);
    // Sized to their texts are the columns a stock list uses; a stray cell far to the right (column
    // XFD) must not make the window measure sixteen thousand columns, nor one long text a column
    // wider than the screen.
    for (int c = 0; c < std::min(gridModel->columnCount(), kSizedColumns); ++c) {
        sgStok->resizeColumnToContents(c);
        if (sgStok->columnWidth(c) > kWidestColumn)
            sgStok->setColumnWidth(c, kWidestColumn);
    }
    sgStok->setCurrentIndex(gridModel->index(0, 0));
    return true;
}

void TfXLSStokAL::btnAktarimiBaslatClick()
{
    if (m_importing)
        return;
    StockImport import(m_context.dm().MyCon, gridModel->grid());
    const int startRow = sgStok->currentIndex().isValid() ? sgStok->currentIndex().row() : -1;
    const QString error = import.startError(startRow);
    if (!error.isEmpty()) {
        m_context.prompter().errorMessage(error);
        return;
    }

    setImporting(true);
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    pbAktarim->setRange(0, std::max(1, gridModel->rowCount() - startRow));
    pbAktarim->setValue(0);
    const bool done = session::runCommand(m_context, [&] {
        import.run(startRow, [&](int rows, int total) {
            if (sinceRepaint.elapsed() < repaintEveryMs && rows < total)
                return;
            pbAktarim->setValue(rows);
            QCoreApplication::processEvents();
            sinceRepaint.restart();
        });
    });
    setImporting(false);
    gridModel->gridChanged();
    if (!done)
        return; // the message is shown; the products are as they were and the window stays
    m_context.prompter().normalMessage(QString::fromUtf16(kImportDoneMessage));
    accept();
}

void TfXLSStokAL::setImporting(bool importing)
{
    m_importing = importing;
    pbAktarim->setVisible(importing);
    // The window keeps painting while the rows go in, but nothing in it may start other work.
    btnDosyaYukle->setEnabled(!importing);
    btnAktarimiBaslat->setEnabled(!importing);
    btnKapat->setEnabled(!importing);
    sgStok->setEnabled(!importing);
}

void TfXLSStokAL::reject()
{
    if (m_importing)
        return;
    QDialog::reject();
}

void TfXLSStokAL::closeEvent(QCloseEvent *event)
{
    if (m_importing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace zelvio::backoffice
