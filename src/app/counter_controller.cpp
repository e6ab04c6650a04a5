#include "app/counter_controller.h"
#include "app/kavrena_form.h"
#include "counter/basket_column.h"
#include "counter/ui/form119.h"
#include "counter/ui/ozelean_giris.h"
#include "datastore/dm.h"
#include "platform/key_press.h"
#include "platform/sound_player.h"
#include "products/catalogue_rules.h"
#include "products/turunler_form.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "settings/flag_list.h"
#include "settings/settings_values.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QStyleOptionViewItem>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace zelvio::app {

namespace {

// Columns that show amounts: they get the room of the largest amount and shrink their font rather
// than cut digits when the cashier narrows them.
constexpr counter::BasketColumn kAmountColumns[] = {counter::BasketColumn::cBRFIYAT, counter::BasketColumn::cALISFIYAT,
                                                      counter::BasketColumn::cTUTAR};
constexpr int kColumnWidth = 110;

bool isEnterKey(const QKeyEvent *key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

} // namespace

const QString CounterController::kLargestAmountText = QStringLiteral("99.999.999,99");

CounterController::CounterController(TKavrena_Form &form, session::AppContext &context, counter::TOzelEan_Giris *dialog,
                                     counter::TForm119 *notice, QObject *parent)
    : QObject(parent), m_form(form), m_context(context), m_dm(context.dm()), m_settings(context.settings().current()),
      m_prompter(context.prompter()), m_sounds(context.sounds()), m_dir(context.programDir()),
      m_basket(m_settings.flags, m_prompter), m_model(m_basket),
      m_held(QDir(m_dir).filePath(QStringLiteral("sakla.sepet")), m_prompter), m_dialog(dialog), m_notice(notice)
{
    m_basket.setSounds(this);
    m_entry = std::make_unique<counter::BarcodeEntry>(m_dm.MyCon, m_basket, m_settings.flags, m_prompter);
    m_entry->setSounds(this);
    m_entry->setQuantityPriceDialog(m_dialog);
    m_entry->setNotFoundNotice(m_notice);
    // The definitions are read again when the definitions window saves and when its query is opened
    // after login.
    m_entry->nonPluDefinitions().follow(*m_dm.mqNPlu);
    if (m_notice) {
        m_notice->alarm = [this] {
            beep();
            playFile(QStringLiteral("HuginHata.Wav"));
        };
    }

    m_form.Sepet->setModel(&m_model);
    // The product name takes the room; the number columns keep a readable fixed width.
    QHeaderView *header = m_form.Sepet->horizontalHeader();
    header->setStretchLastSection(false);
    sizeNumberColumns();
    header->setSectionResizeMode(counter::columnIndex(counter::BasketColumn::cURUNADI), QHeaderView::Stretch);
    m_form.fitAmountBoxes(kLargestAmountText);
    m_totalFitter = new ui::LabelTextFitter(m_form.kTopLabel);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, header](const QPoint &at) { columnChooser().exec(header->mapToGlobal(at)); });
    applyColumnVisibility();
    connect(&m_form, &TKavrena_Form::purchasePriceColumnAllowedChanged, this, [this] { applyColumnVisibility(); });
    connect(&m_basket, &counter::Basket::displayChanged, this, &CounterController::showTotals);
    connect(&m_basket, &counter::Basket::currentLineChanged, this, [this](int row) {
        if (row >= 0) {
            m_form.Sepet->selectRow(row);
            m_form.Sepet->scrollTo(m_model.index(row, counter::columnIndex(counter::BasketColumn::cURUNADI)));
        } else {
            m_form.Sepet->clearSelection();
        }
    });
    connect(m_form.Sepet->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != m_basket.currentLine())
                    m_basket.setCurrentLine(current.row());
            });

    m_form.eBarkod->setToolTip(QStringLiteral("Kullanım: Miktar * Barkod No\nKısayol: CTRL + Z"));
    m_form.eBarkod->installEventFilter(this);
    // The keypad: digits build the next product's quantity; the multiply and enter keys act like the
    // keyboard's.
    for (QPushButton *b : m_form.NumPanel->findChildren<QPushButton *>()) {
        const QString t = b->text();
        if (t.size() == 1 && t[0].isDigit())
            connect(b, &QPushButton::clicked, this, [this, d = t[0].digitValue()] { keypadDigit(d); });
    }
    if (auto *clear = m_form.NumPanel->findChild<QPushButton *>(QStringLiteral("NumClear")))
        connect(clear, &QPushButton::clicked, this, &CounterController::keypadClear);
    if (auto *star = m_form.NumPanel->findChild<QPushButton *>(QStringLiteral("NumKey11"))) {
        connect(star, &QPushButton::clicked, this, [this] {
            if (m_entry->multiplyKey(m_form.eBarkod->text()))
                m_form.eBarkod->clear();
            showTotals();
            m_form.eBarkod->setFocus();
        });
    }
    if (auto *enter = m_form.NumPanel->findChild<QPushButton *>(QStringLiteral("NumEnter")))
        connect(enter, &QPushButton::clicked, this, &CounterController::enterPressed);

    connect(m_form.btnUrunAra, &QToolButton::clicked, this, &CounterController::productSearch);
    for (QDoubleSpinBox *box : {m_form.sIskonto, m_form.sIskontoOran}) {
        box->installEventFilter(this);
        connect(box, &QDoubleSpinBox::editingFinished, this, [this, box] { discountEntered(box); });
    }
    showTotals();
}

CounterController::~CounterController()
{
    m_form.eBarkod->removeEventFilter(this);
    m_form.sIskonto->removeEventFilter(this);
    m_form.sIskontoOran->removeEventFilter(this);
    for (const counter::BasketColumn column : kAmountColumns)
        m_form.Sepet->setItemDelegateForColumn(counter::columnIndex(column), nullptr);
    m_form.Sepet->setModel(nullptr);
}

void CounterController::sizeNumberColumns()
{
    QHeaderView *header = m_form.Sepet->horizontalHeader();
    for (int c = 0; c < m_model.columnCount(); ++c)
        header->resizeSection(c, kColumnWidth);
    // The list's font comes from the window's style sheet.
    m_form.Sepet->ensurePolished();
    QStyleOptionViewItem cell;
    cell.initFrom(m_form.Sepet);
    cell.font = m_form.Sepet->font();
    cell.rect = QRect(0, 0, kColumnWidth, 24);
    const int margins = kColumnWidth - ui::FittingTextDelegate::textWidth(cell);
    const int amountWidth = QFontMetrics(m_form.Sepet->font()).horizontalAdvance(kLargestAmountText) + margins + 2;
    for (const counter::BasketColumn column : kAmountColumns) {
        const int index = counter::columnIndex(column);
        header->resizeSection(index, std::max(kColumnWidth, amountWidth));
        m_form.Sepet->setItemDelegateForColumn(index, &m_numberDelegate);
    }
}

void CounterController::discountEntered(QDoubleSpinBox *box)
{
    // The boxes hold their value rounded to the two decimals they show; read through its 15 digits
    // that is the typed number exactly.
    if (box == m_form.sIskonto)
        m_basket.discountAmountEntered(util::Money::fromDouble(box->value()));
    else
        m_basket.discountRateEntered(util::Rate::fromDouble(box->value()));
    m_discountEnter = nullptr;
}

bool CounterController::discountKey(QDoubleSpinBox *box, QKeyEvent *key)
{
    if (!isEnterKey(key))
        return false;
    // Enter applies the discount and hands the keyboard back to the entry field, so that the next
    // scan lands there instead of overwriting the discount. Leaving the box applies it (as a click
    // elsewhere does); if the focus cannot move, because the window is not active, it is applied here.
    box->interpretText();
    m_discountEnter = box;
    m_form.eBarkod->setFocus();
    if (m_discountEnter == box)
        discountEntered(box);
    return true;
}

bool CounterController::columnOffered(counter::BasketColumn column) const
{
    const counter::BasketColumnInfo &c = counter::basketColumnInfo(column);
    if (c.visibility == counter::ColumnVisibility::PurchasePriceFlag)
        return m_form.purchasePriceColumnAllowed() || counter::isColumnShown(column, m_settings.flags);
    return counter::isColumnShown(column, m_settings.flags);
}

void CounterController::applyColumnVisibility()
{
    // Technical columns never show; a column the settings take away is hidden, while one they allow
    // keeps what the cashier chose (the layout file remembers it).
    for (const counter::BasketColumnInfo &c : counter::basketColumns()) {
        const int index = counter::columnIndex(c.column);
        if (!columnOffered(c.column))
            m_form.Sepet->setColumnHidden(index, true);
        else if (c.visibility == counter::ColumnVisibility::PurchasePriceFlag)
            m_form.Sepet->setColumnHidden(index, false);
    }
}

QMenu &CounterController::columnChooser()
{
    // Only the columns the cashier may see are offered; the last visible one cannot be taken away.
    m_chooser.clear();
    int visible = 0;
    for (const counter::BasketColumnInfo &c : counter::basketColumns())
        visible += columnOffered(c.column) && !m_form.Sepet->isColumnHidden(counter::columnIndex(c.column)) ? 1 : 0;
    for (const counter::BasketColumnInfo &c : counter::basketColumns()) {
        if (!columnOffered(c.column))
            continue;
        const int index = counter::columnIndex(c.column);
        QAction *a = m_chooser.addAction(QString::fromUtf16(c.caption));
        a->setCheckable(true);
        a->setChecked(!m_form.Sepet->isColumnHidden(index));
        a->setEnabled(!(a->isChecked() && visible == 1));
        connect(a, &QAction::toggled, this, [this, index](bool on) { m_form.Sepet->setColumnHidden(index, !on); });
    }
    return m_chooser;
}

void CounterController::showTotals()
{
    m_form.kTopLabel->setText(m_basket.kTopLabel().isEmpty() ? QStringLiteral("0,00") : m_basket.kTopLabel());
    m_totalFitter->refit();
    m_form.eGToplam->setText(m_form.kTopLabel->text());
    m_form.eIndirim->setText(m_basket.eIndirim().toDisplay(2));
    m_form.lUsd->setText(m_basket.lUsd());
    m_form.lEuro->setText(m_basket.lEuro());
    m_form.lSterlin->setText(m_basket.lSterlin());
    const counter::ItemLabels &l = m_basket.labels();
    m_form.AciklamaLabel->setText(l.AciklamaLabel);
    m_form.adetLabel->setText(l.adetLabel);
    m_form.bFiyatLabel->setText(l.bFiyatLabel);
    if (!m_form.sIskonto->hasFocus())
        m_form.sIskonto->setValue(m_basket.sIskonto().toDouble());
    if (!m_form.sIskontoOran->hasFocus())
        m_form.sIskontoOran->setValue(m_basket.sIskontoOran().toDouble());
}

void CounterController::SatisTemizle()
{
    m_entry->SatisTemizle();
    saleScreenCleared();
}

counter::HeldBasket::Outcome CounterController::SepetBeklet()
{
    using Outcome = counter::HeldBasket::Outcome;
    const Outcome out = m_held.SepetBeklet(m_basket, m_entry->pending());
    if (out == Outcome::Held) {
        saleScreenCleared();
        m_form.setStatusText(m_held.statusText());
    } else if (out == Outcome::Recalled) {
        showTotals();
        m_form.setStatusText(m_held.statusText());
    }
    if (m_form.eBarkod->isVisible() && m_form.eBarkod->isEnabled() && m_form.LeftPanel->isEnabled())
        m_form.eBarkod->setFocus();
    return out;
}

void CounterController::keypadDigit(int digit)
{
    counter::ItemLabels labels = m_basket.labels();
    counter::keypadDigit(digit, m_entry->pending(), labels);
    m_basket.setLabels(labels);
    showTotals();
    m_form.eBarkod->setFocus();
}

void CounterController::keypadClear()
{
    counter::ItemLabels labels = m_basket.labels();
    counter::keypadClear(m_entry->pending(), labels);
    m_basket.setLabels(labels);
    showTotals();
    m_form.eBarkod->setFocus();
}

void CounterController::saleScreenCleared()
{
    m_form.eBarkod->clear();
    UrunResimGoster(QString());
    showTotals();
    // The currency images tell the rates (and their date) the new sale converts with.
    const std::pair<const char *, QString> hints[] = {
        {"iUsd", m_basket.iDolarHint()}, {"iEuro", m_basket.iEuroHint()}, {"iSterlin", m_basket.iSterlinHint()}};
    for (const auto &[image, hint] : hints) {
        if (auto *label = m_form.findChild<QLabel *>(QLatin1String(image)))
            label->setToolTip(hint);
    }
    m_form.eBarkod->setFocus();
}

void CounterController::enterPressed()
{
    const QString text = m_form.eBarkod->text();
    m_entry->setScale(m_settings.scale.isOn(), [this] { return m_context.scale().weight(); });
    // The busiest handler of the program reads the database on every scan: a failed read stops here
    // (told in Turkish, nothing added) and the code stays in the field for another Enter.
    counter::EnterOutcome out;
    session::runCommand(m_context, [&] { out = m_entry->enter(text); });
    if (out.refreshPhoto)
        UrunResimGoster(out.product.photoKey);
    if (out.clearField)
        m_form.eBarkod->clear();
    showTotals();
    m_form.eBarkod->setFocus();
}

void CounterController::UrunResimGoster(const QString &uniGuid)
{
    m_form.UrunResim->clear();
    if (uniGuid.isEmpty())
        return;
    const QDir foto(QDir(m_dir).filePath(QStringLiteral("foto")));
    const QStringList files = foto.entryList({uniGuid + QStringLiteral("_*.*")}, QDir::Files, QDir::Name);
    const int side = TKavrena_Form::kPhotoSize;
    for (const QString &f : files) {
        // A file that is no picture is left out; the cashier is busy selling, not reading messages.
        const QPixmap p(foto.filePath(f));
        if (p.isNull())
            continue;
        auto *item = new QListWidgetItem(QIcon(p.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)),
                                         QString(), m_form.UrunResim);
        item->setToolTip(f);
        item->setFlags(Qt::ItemIsEnabled);
    }
}

void CounterController::productSearch()
{
    // A copy of the product list to choose from, searching by name; the chosen product's code then
    // goes the way of a scanned one (the entry field's Enter), so every rule of a scan applies.
    products::returnvalues chosen;
    session::runCommand(m_context, [&] {
        products::Turunler_Form picker(m_context, products::Turunler_Form::Role::Picker, &m_form);
        picker.Giris(QStringLiteral("URUN_TANIM"), chosen);
    });
    m_form.eBarkod->setFocus();
    if (chosen.mresult != 1 || chosen.barkod.isEmpty())
        return;
    m_form.eBarkod->setText(chosen.barkod);
    platform::postEnter(m_form.eBarkod);
}

bool CounterController::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a discount box asks for the touch keyboard when the shop uses one.
    if (event->type() == QEvent::FocusIn && (watched == m_form.sIskonto || watched == m_form.sIskontoOran) &&
        m_context.settings().flag(settings::flag::OnScreenKeyboard))
        Q_EMIT touchKeyboardRequested();
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_form.eBarkod && entryKey(key))
            return true;
        if ((watched == m_form.sIskonto || watched == m_form.sIskontoOran) &&
            discountKey(static_cast<QDoubleSpinBox *>(watched), key))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool CounterController::entryKey(QKeyEvent *key)
{
    // Lines a page key moves: as many as the list shows.
    const auto page = [this] {
        const int rowHeight = std::max(1, m_form.Sepet->verticalHeader()->defaultSectionSize());
        return std::max(1, m_form.Sepet->viewport()->height() / rowHeight);
    };
    switch (key->key()) {
    case Qt::Key_Escape:
        // With lines in the basket Esc belongs to cancelling the sale.
        if (m_basket.isEmpty()) {
            m_entry->escapeKey();
            showTotals();
        }
        return true;
    case Qt::Key_Asterisk:
    case Qt::Key_multiply:
        if (m_entry->multiplyKey(m_form.eBarkod->text()))
            m_form.eBarkod->clear();
        showTotals();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_form.eBarkod->text().isEmpty())
            enterPressed();
        return true;
    case Qt::Key_Delete:
        m_entry->deleteKey();
        showTotals();
        return true;
    // The cashier picks the line to delete without leaving the entry field.
    case Qt::Key_Up:
        m_basket.moveCurrentLine(-1);
        return true;
    case Qt::Key_Down:
        m_basket.moveCurrentLine(1);
        return true;
    case Qt::Key_PageUp:
        m_basket.moveCurrentLine(-page());
        return true;
    case Qt::Key_PageDown:
        m_basket.moveCurrentLine(page());
        return true;
    default:
        return false;
    }
}

void CounterController::playEmbedded(const QString &resourceName) { m_sounds.playBuiltIn(resourceName); }

void CounterController::playFile(const QString &fileName) { m_sounds.playFile(QDir(m_dir).filePath(fileName)); }

void CounterController::beep() { m_sounds.beep(); }

} // namespace zelvio::app
