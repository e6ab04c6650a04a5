/*
 * Shows the product list in a grid that sorts and pages through a keyset model, and runs the
 * commands on its current row, either as the catalogue or as a picker that hands the chosen row
 * back. Opening runs start(), which sets conditions and order, then showEvent(), which applies the
 * layout before the permissions; done() saves the layout on the way out. Most commands ask the
 * permission gate first and take the product id from the current row. The card and the record info
 * work on the data module's mqUrunler, so that dataset is positioned on the product before they
 * open. After a save or a delete the list is read again.
 */
#include "products/turunler_form.h"
#include "ui/push_button.h"

#include "datastore/dataset.h"
#include "datastore/dm.h"
#include "products/catalogue_find.h"
#include "products/catalogue_texts.h"
#include "products/products_texts.h"
#include "products/tkayit_bilgi_form.h"
#include "products/turun_giris_form.h"
#include "products/turun_hareket_form.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "ui/grid_layout_file.h"
#include "ui/keyset_model.h"
#include "ui/keyset_view.h"
#include "ui/permission_gate.h"
#include "ui/text_fit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zelvio::products {

using ui::ColumnFormat;

namespace {

const QString barcodeField = QStringLiteral("URUN_BARKOD");
const QString kdvField = QStringLiteral("URUN_KDV");
const QString stockField = QStringLiteral("URUN_MIKTAR");

// The order here is the default order on screen, and setDefaultLayout() addresses columns by these
// positions: 0 and 1 get fixed widths, and those from firstHiddenColumn on start hidden.
ui::GridColumns productColumns()
{
    return {{barcodeField, QStringLiteral(u"ÜRÜN BARKOD"), ColumnFormat::Text},
            {QStringLiteral("URUN_TANIM"), QStringLiteral(u"ÜRÜN TANIM"), ColumnFormat::Text},
            {QStringLiteral("URUN_MARKA"), QStringLiteral(u"MARKA"), ColumnFormat::Text},
            {QStringLiteral("URUN_BIRIM"), QStringLiteral(u"ÜRÜN BİRİM"), ColumnFormat::Text},
            {kdvField, QStringLiteral(u"KDV"), ColumnFormat::Integer},
            {QStringLiteral("URUN_OZELKOD"), QStringLiteral(u"ÖZEL KOD"), ColumnFormat::Text},
            {QStringLiteral("URUN_SATISFIYAT"), QStringLiteral(u"SATIŞ FİYATI"), ColumnFormat::Money},
            {stockField, QStringLiteral(u"MEVCUT STOK"), ColumnFormat::Quantity},
            // Shown only when the user asks for them in the layout.
            {QStringLiteral("URUN_ID"), QStringLiteral(u"ÜRÜN ID"), ColumnFormat::Integer},
            {QStringLiteral("URUN_RAFNO"), QStringLiteral(u"MİN. STOK SEVİYESİ"), ColumnFormat::Integer},
            {QStringLiteral("URUN_DURUM"), QStringLiteral(u"DURUM"), ColumnFormat::Text},
            {QStringLiteral("BARKOD_TIP"), QStringLiteral(u"BARKOD TİPİ"), ColumnFormat::Text},
            {QStringLiteral("URUN_OZELLIK"), QStringLiteral(u"ÜRÜN ÖZELLİK"), ColumnFormat::Text}};
}
// Index of URUN_ID in productColumns(): the eight columns before it, 0 to 7, are visible by
// default. A visible column added ahead of it must raise this number too.
constexpr int firstHiddenColumn = 8;

QPushButton *button(QWidget *parent, QHBoxLayout *row, const QString &name, const QString &caption)
{
    QPushButton *b = ui::makeButton(parent, name, caption);
    row->addWidget(b);
    return b;
}

} // namespace

Turunler_Form::Turunler_Form(session::AppContext &context, Role role, QWidget *parent)
    : QDialog(parent), m_context(context), m_role(role)
{
    setObjectName(QStringLiteral("Turunler_Form"));
    setWindowTitle(catalogue_text::ListTitle);
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);

    // URUN_ID is the row key, which is what lets refresh() find a product again after the rows
    // were read anew.
    model = new ui::KeysetModel(context.dm().MyCon, QStringLiteral("urunler"), QStringLiteral("URUN_ID"),
                                productColumns(), this);
    // URUN_RAFNO serves as the minimum stock level here, as its column caption says; the row turns
    // red when the stock has come down to it.
    model->setRowColor([](const ui::KeysetModel &m, const datastore::Row &row) {
        const int stock = m.fieldIndex(stockField);
        const int minimum = m.fieldIndex(QStringLiteral("URUN_RAFNO"));
        // A missing field has index -1, which as a size_t would point far outside the row. The
        // invalid QColor returned instead stands for no special colour.
        if (stock < 0 || minimum < 0)
            return QColor();
        return isAtOrBelowMinimum(row[size_t(stock)], row[size_t(minimum)]) ? QColor(Qt::red) : QColor();
    });
    // The view is handed this wrapper so that work it starts by itself goes through runCommand
    // like the form's own commands.
    grid = new ui::KeysetView([this](const std::function<void()> &work) { return session::runCommand(m_context, work); },
                              this);
    grid->setObjectName(QStringLiteral("grdUrun"));
    grid->setKeysetModel(model);
    grid->verticalHeader()->setDefaultSectionSize(17);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setStyleSheet(QStringLiteral("QTableView::item:focus { border: 1px solid darkcyan; }"));
    layout->addWidget(grid);

    auto *row = new QHBoxLayout;
    btnYeni = button(this, row, QStringLiteral("btnYeni"), catalogue_text::New);
    btnDuzelt = button(this, row, QStringLiteral("btnDuzelt"), catalogue_text::Edit);
    btnIncele = button(this, row, QStringLiteral("btnIncele"), catalogue_text::View);
    btnSil = button(this, row, QStringLiteral("btnSil"), catalogue_text::Delete);
    btnBul = button(this, row, QStringLiteral("btnBul"), catalogue_text::Find);
    btnHareketler = button(this, row, QStringLiteral("btnHareketler"), catalogue_text::Movements);
    btnKayitBilgi = button(this, row, QStringLiteral("btnKayitBilgi"), catalogue_text::RecordInfo);
    btnEtiket = button(this, row, QStringLiteral("btnEtiket"), catalogue_text::Label);
    // The stretch between the two groups pushes Close to the right edge, away from the commands.
    row->addStretch();
    btnKapat = button(this, row, QStringLiteral("btnKapat"), catalogue_text::Close);
    layout->addLayout(row);

    connect(btnYeni, &QPushButton::clicked, this, &Turunler_Form::btnYeniClick);
    connect(btnDuzelt, &QPushButton::clicked, this, &Turunler_Form::btnDuzeltClick);
    connect(btnIncele, &QPushButton::clicked, this, &Turunler_Form::btnInceleClick);
    connect(btnSil, &QPushButton::clicked, this, &Turunler_Form::btnSilClick);
    connect(btnBul, &QPushButton::clicked, this, &Turunler_Form::btnBulClick);
    connect(btnHareketler, &QPushButton::clicked, this, &Turunler_Form::btnHareketlerClick);
    connect(btnKayitBilgi, &QPushButton::clicked, this, &Turunler_Form::btnKayitBilgiClick);
    connect(btnEtiket, &QPushButton::clicked, this, &Turunler_Form::btnEtiketClick);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);

    popupMenu = new QMenu(this);
    pmYeni = popupMenu->addAction(catalogue_text::New, this, &Turunler_Form::btnYeniClick);
    pmDuzelt = popupMenu->addAction(catalogue_text::Edit, this, &Turunler_Form::btnDuzeltClick);
    pmIncele = popupMenu->addAction(catalogue_text::View, this, &Turunler_Form::btnInceleClick);
    pmKayitBilgi = popupMenu->addAction(catalogue_text::RecordInfo, this, &Turunler_Form::btnKayitBilgiClick);
    popupMenu->addSeparator();
    pmKayitSayisi = popupMenu->addAction(catalogue_text::Count, this, &Turunler_Form::pmKayitSayisiClick);
    // Without this policy the grid does not emit customContextMenuRequested. For a scroll area the
    // position comes in viewport coordinates, hence the mapping through viewport() below.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popupMenu->popup(grid->viewport()->mapToGlobal(at)); });

    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { gridDblClick(); });
    connect(grid, &ui::KeysetView::enterPressed, this, [this] { gridEnter(); });

    // Each guarded command is named by its permission path, with the buttons and menu items that start it.
    namespace perm = catalogue_permission;
    m_gate = new ui::PermissionGate(context.session(), this);
    m_gate->add(perm::New, perm::New, {btnYeni, pmYeni});
    // One right covers changing, viewing and finding; it also decides whether the VAT and stock
    // columns are shown.
    m_gate->add(perm::Edit, perm::Edit, {btnDuzelt, pmDuzelt, btnIncele, pmIncele, btnBul});
    m_gate->add(perm::Delete, perm::Delete, {btnSil});
    m_gate->add(perm::Movements, perm::Movements, {btnHareketler});
    m_gate->add(perm::RecordInfo, perm::RecordInfo, {btnKayitBilgi, pmKayitBilgi});
    connect(m_gate, &ui::PermissionGate::rightsChanged, this, &Turunler_Form::applyPermissions);
    setDefaultLayout();
}

Turunler_Form::~Turunler_Form() = default;

void Turunler_Form::setDefaultLayout()
{
    QHeaderView *h = grid->horizontalHeader();
    const ui::GridColumns &cols = model->columns();
    // Columns are put in place from left to right, so those before c are settled and stay put.
    // With the order 2, 0, 1 on screen, moving column 0 to the front gives 0, 2, 1, and moving
    // column 1 to position 1 gives 0, 1, 2.
    for (int c = 0; c < cols.size(); ++c) {
        if (h->visualIndex(c) != c)
            h->moveSection(h->visualIndex(c), c);
        // This also shows the VAT and stock columns again, so applyPermissions() has to run after
        // a layout reset for a user who may not edit.
        h->setSectionHidden(c, c >= firstHiddenColumn);
    }
    h->resizeSection(0, 120);
    h->resizeSection(1, 280);
    // The other columns at least as wide as their captions ("MEVCUT STOK" at the default width was cut).
    ui::widenSectionsToCaptions(*h);
}

// Starts from the defaults, so that whatever the stored layout does not set has a known state
// instead of the one left by the last showing. Columns are matched to the file by field name,
// listed in the model's column order.
void Turunler_Form::restoreLayout()
{
    setDefaultLayout();
    QStringList keys;
    for (const ui::GridColumn &c : model->columns())
        keys << c.field;
    ui::restoreGridLayout(*grid->horizontalHeader(), keys, m_context.programFile(layoutFileName()), layoutViewName());
}

void Turunler_Form::saveLayout() const
{
    QStringList keys;
    for (const ui::GridColumn &c : model->columns())
        keys << c.field;
    // Columns hidden because this user may not see them are not the user's layout: the file keeps
    // them as they were shown to a user who may.
    QHeaderView *h = grid->horizontalHeader();
    const bool guarded = !m_gate->allows(catalogue_permission::Edit);
    const int kdv = model->columnOf(kdvField);
    const int stock = model->columnOf(stockField);
    // The two columns are shown just for the moment of writing.
    if (guarded) {
        h->setSectionHidden(kdv, false);
        h->setSectionHidden(stock, false);
    }
    ui::saveGridLayout(*h, keys, m_context.programFile(layoutFileName()), layoutViewName());
    // done() saves while the window is still open, so the columns must be hidden again at once.
    if (guarded) {
        h->setSectionHidden(kdv, true);
        h->setSectionHidden(stock, true);
    }
}

// Only hides columns and does not bring them back; showing them is left to restoreLayout(), which
// is why showEvent() calls that first.
void Turunler_Form::applyPermissions()
{
    m_gate->update();
    // Who may not edit sees neither the VAT nor the stock column.
    if (!m_gate->allows(catalogue_permission::Edit)) {
        grid->setColumnHidden(model->columnOf(kdvField), true);
        grid->setColumnHidden(model->columnOf(stockField), true);
    }
}

void Turunler_Form::showEvent(QShowEvent *event)
{
    // The order matters: the stored layout may show the VAT and stock columns, and the permissions
    // must have the last word before the window is painted.
    restoreLayout();
    applyPermissions();
    QDialog::showEvent(event);
    grid->setFocus();
    // The exact count of a large catalogue comes after the first screen is up.
    QTimer::singleShot(0, this, [this] { session::runCommand(m_context, [this] { model->refineCount(); }); });
}

// Accepting, rejecting and closing the window all end here, so the layout is saved whatever the
// outcome. The result of runCommand is ignored on purpose of closing: a layout that could not be
// written does not keep the window open.
void Turunler_Form::done(int result)
{
    session::runCommand(m_context, [this] { saveLayout(); });
    QDialog::done(result);
}

// Prepares a fresh list sorted by the column `ifind`. An empty name or one that is not a column of
// the list falls back to the barcode, so m_ifind names a real column for the later steps.
void Turunler_Form::start(const QString &ifind)
{
    m_ifind = ifind.isEmpty() ? barcodeField : ifind;
    if (model->columnOf(m_ifind) < 0)
        m_ifind = barcodeField;
    // Drops the choice of an earlier showing, so closing without choosing cannot return it.
    m_result = {};
    // The conditions go in before sortBy(), because sortBy() is the call that reads the rows;
    // refresh() relies on the same effect.
    model->setConditions({}, {});
    grid->sortBy({{m_ifind, false}});
    if (model->rowCount() > 0)
        grid->setCurrentIndex(model->index(0, model->columnOf(m_ifind)));
}

int Turunler_Form::Giris()
{
    if (!session::runCommand(m_context, [&] { start({}); }))
        return Rejected;
    return exec();
}

// `result` is emptied first, so after a failed read or a window closed without a choice the caller
// finds no product in it. choose() fills m_result before it accepts, and it is copied out once
// exec() returns.
int Turunler_Form::Giris(const QString &ifind, returnvalues &result)
{
    result = {};
    if (!session::runCommand(m_context, [&] { start(ifind); }))
        return Rejected;
    const int rc = exec();
    result = m_result;
    return rc;
}

// Replaces the conditions of any earlier search instead of adding to them. An empty `orderBy`
// keeps the order the list has now.
void Turunler_Form::showFound(const QStringList &where, const datastore::Params &params, const QString &orderBy)
{
    model->setConditions(where, params);
    QList<ui::KeysetModel::SortKey> order = ui::KeysetModel::parseOrder(orderBy);
    grid->sortBy(order.isEmpty() ? model->sort() : order);
    setCurrentRow(0);
}

void Turunler_Form::refresh(qint64 productId)
{
    // Taken before the rows are read again, since that may reset the current cell.
    const int row = currentRow();
    // Reading the rows again must not move the list sideways: the user stays on the columns they
    // were looking at after each save.
    const int across = grid->horizontalScrollBar()->value();
    grid->sortBy(model->sort());
    const int at = productId > 0 ? model->rowOfKey(productId) : -1;
    // Goes to the given product if it is in the list, else stays at the old position. After
    // deleting the last of 10 rows, row is 9 and rowCount is 9, so min(9, 8) selects row 8, the
    // new last one. For an empty list the result is -1, which setCurrentRow() ignores.
    setCurrentRow(at >= 0 ? at : std::min(row, model->rowCount() - 1));
    // Comes last because the scrollTo() in setCurrentRow() can itself move the list sideways.
    grid->horizontalScrollBar()->setValue(across);
}

int Turunler_Form::currentRow() const { return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1; }

void Turunler_Form::setCurrentRow(int row)
{
    if (row < 0 || row >= model->rowCount())
        return;
    // Keeps the column the user is in. With no current cell the column is -1, and the cursor goes
    // to the sort column chosen in start(), or to the first column if that one is not found.
    int column = grid->currentIndex().column();
    if (column < 0)
        column = std::max(0, model->columnOf(m_ifind));
    const QModelIndex cell = model->index(row, column);
    grid->setCurrentIndex(cell);
    grid->scrollTo(cell);
}

// Returns 0 when no row is current or its key could not be read; the commands take 0 as "nothing
// to do".
qint64 Turunler_Form::currentProductId() const
{
    const int row = currentRow();
    qint64 id = 0;
    // The focused row is on screen, so it is read already; should it not be, a failed read means
    // "no product" here (the data module has told the user why).
    if (row >= 0)
        session::runCommand(m_context, [&] { id = model->key(row).toLongLong(); });
    return id;
}

bool Turunler_Form::positionOn(qint64 productId)
{
    return positionProductQuery(*m_context.dm().mqUrunler, productId);
}

// `mode` is a TurunGiris_Form::Mode passed as an int. Insert goes on with id 0, while Edit and
// Browse need a current row and return quietly without one.
void Turunler_Form::openCard(int mode)
{
    const auto cardMode = TurunGiris_Form::Mode(mode);
    TurunGiris_Form *card = m_card ? m_card() : nullptr;
    if (!card) {
        if (!m_ownCard)
            m_ownCard = new TurunGiris_Form(m_context, this);
        card = m_ownCard;
    }
    const qint64 id = cardMode == TurunGiris_Form::Mode::Insert ? 0 : currentProductId();
    if (cardMode != TurunGiris_Form::Mode::Insert && id == 0)
        return;
    bool found = false;
    // Run for a new product too: id 0 matches no existing product, so "not found" is an error only
    // for a non-zero id.
    if (!session::runCommand(m_context, [&] { found = positionOn(id); }))
        return;
    // The list holds rows read earlier, so the product may have been deleted in the meantime. The
    // user is told, and the list is read again to drop the stale row.
    if (!found && id != 0) {
        m_context.prompter().normalMessage(catalogue_text::ProductGone);
        session::runCommand(m_context, [&] { refresh(); });
        return;
    }
    int rc = Rejected;
    switch (cardMode) {
    case TurunGiris_Form::Mode::Insert:
        rc = card->Insert();
        break;
    case TurunGiris_Form::Mode::Edit:
        rc = card->Edit();
        break;
    case TurunGiris_Form::Mode::Browse:
        // Viewing changes nothing, so the list is not read again.
        card->Browse();
        return;
    }
    if (rc != Accepted)
        return;
    datastore::Dataset &q = *m_context.dm().mqUrunler;
    // After a save the current row of mqUrunler is the saved product. For a new one this is the
    // only source of its id, because `id` is still 0; the list then moves to the new row.
    const qint64 saved = q.isOpen() && q.recNo() >= 0 ? q.value(QStringLiteral("URUN_ID")).toLongLong() : id;
    session::runCommand(m_context, [&] { refresh(saved); });
}

void Turunler_Form::btnYeniClick()
{
    if (m_gate->allows(catalogue_permission::New))
        openCard(int(TurunGiris_Form::Mode::Insert));
}

void Turunler_Form::btnDuzeltClick()
{
    // The right is checked here as well as on the button, because a double-click in the grid
    // arrives through gridDblClick() without passing a gated button.
    if (m_gate->allows(catalogue_permission::Edit))
        openCard(int(TurunGiris_Form::Mode::Edit));
}

void Turunler_Form::btnInceleClick()
{
    if (m_gate->allows(catalogue_permission::Edit))
        openCard(int(TurunGiris_Form::Mode::Browse));
}

void Turunler_Form::btnSilClick()
{
    if (!m_gate->allows(catalogue_permission::Delete))
        return;
    // Read before the question, so the product deleted is the one that was current when the user
    // was asked.
    const qint64 id = currentProductId();
    if (id == 0)
        return;
    if (!m_context.prompter().questionDefaultNo(catalogue_text::DeleteQuestion))
        return;
    // If the deletion fails, neither the hook nor the refresh below runs, and the list stays as it
    // was.
    if (!session::runCommand(m_context, [&] { deleteProductWithMovements(m_context.dm().MyCon, id); }))
        return;
    if (m_removeButton)
        m_removeButton(id);
    // No id is passed, so the cursor stays at the same position, on the row that followed the
    // deleted one.
    session::runCommand(m_context, [&] { refresh(); });
}

void Turunler_Form::btnBulClick()
{
    if (!m_gate->allows(catalogue_permission::Edit))
        return;
    session::runCommand(m_context, [&] {
        if (m_findRunner)
            m_findRunner(*this);
        else
            runProductFind(m_context, *this);
    });
}

void Turunler_Form::btnHareketlerClick()
{
    if (!m_gate->allows(catalogue_permission::Movements))
        return;
    const qint64 id = currentProductId();
    if (id == 0)
        return;
    // The provider, if set, may supply a shared window; otherwise one is created on first use,
    // reused afterwards and deleted with this form.
    TurunHareket_Form *movements = m_movements ? m_movements() : nullptr;
    if (!movements) {
        if (!m_ownMovements)
            m_ownMovements = new TurunHareket_Form(m_context, this);
        movements = m_ownMovements;
    }
    movements->Giris(id);
}

void Turunler_Form::btnKayitBilgiClick()
{
    if (!m_gate->allows(catalogue_permission::RecordInfo))
        return;
    const qint64 id = currentProductId();
    if (id == 0)
        return;
    bool found = false;
    // The record info reads the dataset's current row, not the grid's, so without this step it
    // would describe whichever product was used last.
    if (!session::runCommand(m_context, [&] { found = positionOn(id); }) || !found)
        return;
    TKayitBilgi_Form *info = m_recordInfo ? m_recordInfo() : nullptr;
    if (!info) {
        if (!m_ownRecordInfo)
            m_ownRecordInfo = new TKayitBilgi_Form(this);
        info = m_ownRecordInfo;
    }
    info->Giris(*m_context.dm().mqUrunler);
}

void Turunler_Form::btnEtiketClick()
{
    // The handler gets 0 when no row is current, so it must cope with that itself.
    if (m_label)
        m_label(currentProductId());
    else
        m_context.prompter().normalMessage(text::NotInThisVersion);
}

void Turunler_Form::pmKayitSayisiClick()
{
    session::runCommand(m_context, [&] { model->refineCount(); });
    // The Turkish locale groups digits with dots, so 12345 rows appear as "12.345".
    m_context.prompter().normalMessage(catalogue_text::RecordCount
                                       + QLocale(QLocale::Turkish).toString(qlonglong(model->totalRows())));
}

void Turunler_Form::choose()
{
    const int row = currentRow();
    if (row < 0)
        return;
    returnvalues r;
    // The row is collected into a local copy, and m_result changes only once a product id is
    // known. If the id cannot be read it stays 0, and the window stays open without a choice.
    session::runCommand(m_context, [&] {
        r.id = model->value(row, QStringLiteral("URUN_ID")).toLongLong();
        r.barkod = model->value(row, barcodeField).toString();
        r.tanim = model->value(row, QStringLiteral("URUN_TANIM")).toString();
        r.kdv = model->value(row, kdvField).toInt();
        r.birim = model->value(row, QStringLiteral("URUN_BIRIM")).toString();
        r.alisFiyat = model->value(row, QStringLiteral("URUN_ALISFIYAT"));
        r.satisFiyat = model->value(row, QStringLiteral("URUN_SATISFIYAT"));
        r.ozel_kod = model->value(row, QStringLiteral("URUN_OZELKOD")).toString();
        r.marka = model->value(row, QStringLiteral("URUN_MARKA")).toString();
    });
    if (r.id == 0)
        return;
    // Set nowhere else in this form, so 1 tells the caller that a product was really chosen.
    r.mresult = 1;
    m_result = r;
    accept();
}

// A picker returns the row; the catalogue opens it for editing, subject to the right checked in
// btnDuzeltClick().
void Turunler_Form::gridDblClick()
{
    if (m_role == Role::Picker)
        choose();
    else if (currentRow() >= 0)
        btnDuzeltClick();
}

// Enter chooses in a picker and does nothing in the catalogue, unlike a double-click.
void Turunler_Form::gridEnter()
{
    if (m_role == Role::Picker)
        choose();
}

} // namespace zelvio::products
