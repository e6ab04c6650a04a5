/*
 * Runs the window that changes the sale prices of a filtered product list in bulk. The model reads
 * the rows and the grid shows them, while the form keeps the same conditions in m_filter for the
 * later write. A price change goes from the change dialog through an exact count and a preview to
 * a confirmation, then to one update over m_filter, and ends with the list read again. Database
 * work goes through session::runCommand, whose result decides whether the next step follows.
 */
#include "backoffice/ui/fiyat_guncelle_form.h"

#include "backoffice/price_input.h"
#include "backoffice/ui/yeni_fiyat_form.h"
#include "datastore/dm.h"
#include "products/catalogue_find.h"
#include "reports/ui/vt_filter_form.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "ui/keyset_model.h"
#include "ui/keyset_view.h"
#include "ui/push_button.h"
#include "ui/text_fit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvio::backoffice {

using ui::ColumnFormat;

namespace {

const QString barcodeField = QStringLiteral("URUN_BARKOD");
const QString nameField = QStringLiteral("URUN_TANIM");
const QString priceField = QStringLiteral("URUN_SATISFIYAT");

} // namespace

TFiyatGuncelle_Form::TFiyatGuncelle_Form(session::AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFiyatGuncelle_Form"));
    setWindowTitle(QStringLiteral("Zelvio"));
    setModal(true);
    resize(1000, 600);

    pcSayfa = new QTabWidget(this);
    pcSayfa->setObjectName(QStringLiteral("pcSayfa"));
    auto *page = new QWidget(pcSayfa);
    pcSayfa->addTab(page, QStringLiteral(u"FİYAT GÜNCELLE"));

    model = new ui::KeysetModel(context.dm().MyCon, QStringLiteral("urunler"), QStringLiteral("URUN_ID"), listColumns(),
                                this);
    // The view gets a runner for its own work, so reads it starts itself pass through the same
    // runCommand handling as the form's buttons.
    grid = new ui::KeysetView([this](const std::function<void()> &work) { return session::runCommand(m_context, work); },
                              page);
    grid->setObjectName(QStringLiteral("grdFiyat"));
    grid->setKeysetModel(model);
    grid->setEmptyText(QStringLiteral(u"<Kayıt yok !>"));
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->verticalHeader()->setDefaultSectionSize(17);
    grid->setStyleSheet(QStringLiteral("QTableView::item:focus { border: 1px solid teal; }"));
    QHeaderView *header = grid->horizontalHeader();
    header->resizeSection(model->columnOf(barcodeField), 120);
    header->resizeSection(model->columnOf(nameField), 280);
    // Runs after the fixed widths are set, so a caption wider than its section still has the last
    // word.
    ui::widenSectionsToCaptions(*header);

    btnZamYap = ui::makeButton(page, QStringLiteral("btnZamYap"), QStringLiteral("Zam Yap"));
    btnIndirimYap = ui::makeButton(page, QStringLiteral("btnIndirimYap"), QStringLiteral(u"İndirim Yap"));
    btnFiltrele = ui::makeButton(page, QStringLiteral("btnFiltrele"), QStringLiteral("Filtrele"));
    btnKapat = ui::makeButton(page, QStringLiteral("btnKapat"), QStringLiteral("Kapat"));
    auto *tools = new QHBoxLayout;
    tools->addWidget(btnZamYap);
    tools->addWidget(btnIndirimYap);
    tools->addWidget(btnFiltrele);
    tools->addWidget(btnKapat);
    tools->addStretch();
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(tools);
    pageLayout->addWidget(grid, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcSayfa);

    connect(btnZamYap, &QPushButton::clicked, this, &TFiyatGuncelle_Form::btnZamYapClick);
    connect(btnIndirimYap, &QPushButton::clicked, this, &TFiyatGuncelle_Form::btnIndirimYapClick);
    connect(btnFiltrele, &QPushButton::clicked, this, &TFiyatGuncelle_Form::btnFiltreleClick);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

TFiyatGuncelle_Form::~TFiyatGuncelle_Form() = default;

ui::GridColumns TFiyatGuncelle_Form::listColumns()
{
    return {{QStringLiteral("URUN_ID"), QString(), ColumnFormat::Integer},
            {barcodeField, QStringLiteral(u"ÜRÜN BARKOD"), ColumnFormat::Text},
            {nameField, QStringLiteral(u"ÜRÜN TANIM"), ColumnFormat::Text},
            {QStringLiteral("URUN_BIRIM"), QStringLiteral(u"ÜRÜN BİRİM"), ColumnFormat::Text},
            {QStringLiteral("URUN_KDV"), QStringLiteral(u"KDV"), ColumnFormat::Integer},
            {QStringLiteral("URUN_RAFNO"), QStringLiteral(u"RAF NO"), ColumnFormat::Integer},
            {QStringLiteral("URUN_OZELKOD"), QStringLiteral(u"ÖZEL KOD"), ColumnFormat::Text},
            {QStringLiteral("URUN_ALISFIYAT"), QStringLiteral(u"ALIŞ FİYATI"), ColumnFormat::Money},
            {priceField, QStringLiteral(u"SATIŞ FİYATI"), ColumnFormat::Money},
            {QStringLiteral("URUN_MIKTAR"), QStringLiteral(u"MEVCUT STOK"), ColumnFormat::Quantity},
            {QStringLiteral("URUN_DURUM"), QString(), ColumnFormat::Text}};
}

void TFiyatGuncelle_Form::start()
{
    // The stored filter and the model's conditions are cleared together; a filter left over from
    // an earlier opening would make a price change cover other products than the list shows.
    m_filter = {};
    model->setConditions({}, {});
    grid->sortBy({{barcodeField, false}});
    if (model->rowCount() > 0)
        grid->setCurrentIndex(model->index(0, model->columnOf(barcodeField)));
}

int TFiyatGuncelle_Form::Giris()
{
    // When the first read fails the window is not opened at all, and the caller gets the same
    // result as for a cancelled dialog.
    if (!session::runCommand(m_context, [this] { start(); }))
        return Rejected;
    return exec();
}

void TFiyatGuncelle_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    grid->setFocus();
    // The exact count of a large catalogue comes after the first screen is up.
    QTimer::singleShot(0, this, [this] { session::runCommand(m_context, [this] { model->refineCount(); }); });
}

void TFiyatGuncelle_Form::showFound(const reports::FilterConditions &conditions)
{
    // Keeps the conditions for changePrices, which hands them to the update. They must stay equal
    // to the ones given to the model, or the prices written would not be those of the listed
    // products.
    m_filter = {conditions.where, conditions.params};
    model->setConditions(conditions.where, conditions.params);
    const QList<ui::KeysetModel::SortKey> order = ui::KeysetModel::parseOrder(conditions.orderBy);
    // An order that yields no sort keys leaves the current sort in place. sortBy is called in
    // either case, since it is what reads the list under the new conditions.
    grid->sortBy(order.isEmpty() ? model->sort() : order);
    if (model->rowCount() > 0) {
        // The focus returns to the first row but stays in the column the user was in; with no
        // current cell it goes to the barcode.
        const int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : model->columnOf(barcodeField);
        grid->setCurrentIndex(model->index(0, column));
    }
}

void TFiyatGuncelle_Form::refresh()
{
    // Taken before the list is read again, because the new read may leave the grid without a
    // current cell.
    const QModelIndex current = grid->currentIndex();
    grid->sortBy(model->sort());
    if (model->rowCount() == 0)
        return;
    // The list may have become shorter: with row 9 focused and 8 rows left, min(9, 7) puts the
    // focus on row 7, the last one.
    const int row = current.isValid() ? std::min(current.row(), model->rowCount() - 1) : 0;
    const int column = current.isValid() ? current.column() : model->columnOf(barcodeField);
    grid->setCurrentIndex(model->index(row, column));
}

void TFiyatGuncelle_Form::btnFiltreleClick()
{
    session::runCommand(m_context, [this] {
        reports::TRaporParam run(m_context);
        // The search hands its conditions to showFound through this callback, so the filter takes
        // effect on the list and on later price changes in one place.
        products::configureCatalogueFind(
            run, m_context, QStringLiteral(u"Fiyat Güncelle"),
            [this](const reports::FilterConditions &c) { showFound(c); }, this);
        reports::showFilterDialog(m_context, run);
    });
}

void TFiyatGuncelle_Form::btnZamYapClick() { changePrices(PriceDirection::Raise); }

void TFiyatGuncelle_Form::btnIndirimYapClick() { changePrices(PriceDirection::Reduce); }

TYeniFiyat_Form *TFiyatGuncelle_Form::changeDialog()
{
    // A provider that is unset or returns null falls through to the form's own dialog.
    if (TYeniFiyat_Form *provided = m_changeDialog ? m_changeDialog() : nullptr)
        return provided;
    // Created at the first use and kept for later ones; as a child of this form it is deleted with
    // it.
    if (!m_ownChangeDialog)
        m_ownChangeDialog = new TYeniFiyat_Form(m_context, this);
    return m_ownChangeDialog;
}

// Each step returns early when it fails or is declined, so the update is reached only with a
// change entered, at least one product listed and the question answered with yes.
void TFiyatGuncelle_Form::changePrices(PriceDirection direction)
{
    TYeniFiyat_Form *dialog = changeDialog();
    if (!dialog->Giris(direction == PriceDirection::Raise ? QStringLiteral("zam") : QStringLiteral("indirim")))
        return;
    const PriceChange change = dialog->change();

    qint64 listed = 0;
    QList<PricePreviewRow> first;
    const bool read = session::runCommand(m_context, [&] {
        // The number compared when writing is the true count, never the server's estimate.
        model->refineCount();
        listed = model->totalRows();
        // Shows at most kPreviewRows products: 3 listed give 3 rows, 1000 listed give 5. The limit
        // also keeps the loop within the list when it is short.
        for (int r = 0; r < std::min<qint64>(listed, kPreviewRows); ++r) {
            first.append({model->value(r, barcodeField).toString(), model->value(r, nameField).toString(),
                          util::Money::fromVariant(model->value(r, priceField))});
        }
    });
    if (!read || listed == 0)
        return;
    if (!m_context.prompter().questionDefaultNo(priceChangeQuestion(change, listed, first)))
        return;

    PriceUpdateResult result;
    // Passes the count the user has just confirmed, so that the update can tell when the matching
    // products have changed since the question was asked.
    const bool written = session::runCommand(
        m_context, [&] { result = applyPriceChange(m_context.dm().MyCon, m_filter, change, int(listed)); });
    if (written && result.listChanged)
        m_context.prompter().normalMessage(QString::fromUtf16(kPriceListChangedMessage));
    // The list is read again even when the update failed or was refused, so that the user goes on
    // from the current prices and products.
    session::runCommand(m_context, [this] { refresh(); });
}

} // namespace zelvio::backoffice
