/*
 * Runs the product card, which creates, edits or shows one row of the shared product dataset.
 * Insert, Edit and Browse go through open and start, which load the lists, fill the boxes and put
 * the row into append or edit state. While the card is open, the barcode box drives kind detection
 * and the optional online lookup. OK validates and saves in one transaction; any other way out
 * reaches done, which drops the pending row. Values set by code must be marked as changed, or the
 * binding will not write them.
 */
#include "products/turun_giris_form.h"

#include "barcode/barcode_kind.h"
#include "datastore/connection.h"
#include "datastore/dataset.h"
#include "datastore/dm.h"
#include "datastore/errors.h"
#include "platform/qt_http_client.h"
#include "products/barcode_lookup.h"
#include "products/barcode_match_form.h"
#include "products/product_card_rules.h"
#include "products/product_photos.h"
#include "products/products_texts.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "settings/flag_list.h"
#include "ui/bound_control.h"
#include "ui/form_binding.h"
#include "util/prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvio::products {

namespace {

// Bounds both the icon size of the list and the size at which photos are decoded, so the two stay
// in step.
constexpr int thumbnailSize = 230;
// Set on the boxes whose content is selected by a mouse click and read back in eventFilter. A box
// without the property reads as false.
const char *const selectAllProperty = "selectAllOnClick";

// Names the box after its database column and hands it back with its own type, so creating and
// naming fit in one expression.
template <class Box>
Box *bound(Box *box, const QString &field, int tag = 10)
{
    box->setObjectName(field);
    box->setProperty("tag", tag);
    return box;
}

QComboBox *choiceBox(QWidget *parent, const QString &field, const QStringList &items, int tag = 10)
{
    auto *box = bound(new QComboBox(parent), field, tag);
    box->addItems(items);
    // Adding items to an empty combo box makes the first one current; -1 means nothing has been
    // chosen.
    box->setCurrentIndex(-1);
    return box;
}

QDoubleSpinBox *numberBox(QWidget *parent, const QString &field, int decimals, double minimum)
{
    auto *box = bound(new QDoubleSpinBox(parent), field);
    box->setDecimals(decimals);
    // The spin box holds values to this range, so prices, with a minimum of 0, cannot go negative
    // while the stock box can.
    box->setRange(minimum, 999999999.0);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignRight);
    box->setProperty(selectAllProperty, true);
    return box;
}

// The small buttons beside the boxes are for the mouse: Tab goes from box to box as they are laid out,
// so a name typed after a scanned code lands in the name box.
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    // Without focus of its own, a click on the button also leaves the focus in the barcode box, so
    // no focus-out detection starts.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QHBoxLayout *withButton(QWidget *box, QToolButton *button)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // Only the box stretches; the button keeps its natural width.
    row->addWidget(box, 1);
    row->addWidget(button);
    return row;
}

util::Money boxMoney(const QDoubleSpinBox *box) { return util::Money::fromDouble(box->value()); }

void selectText(QComboBox *box, const QString &text)
{
    // findText gives -1 for a text not in the list, which leaves the box without a choice.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
}

// The VAT rate a service sends ("18", "%18", "18.00") as a whole number; -1 when it is none.
int vatRateOf(QString text)
{
    text.remove(QLatin1Char('%'));
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double rate = text.toDouble(&ok);
    // Only whole rates pass: "18,00" becomes 18.0 and gives 18, while "18.5" differs from its
    // integer part and gives -1, as do an empty text and a negative number.
    if (!ok || rate < 0 || rate != double(int(rate)))
        return -1;
    return int(rate);
}

// A value the card sets for the user counts as the user's own edit, so that saving a changed product
// writes it (the binding writes only what the user changed).
void markChanged(QWidget *box) { ui::setUserChanged(box, true); }

} // namespace

// Builds the three pages and wires the signals, but loads no data. The unit, brand and VAT boxes
// stay empty until start fills them, since their content depends on the product shown.
TurunGiris_Form::TurunGiris_Form(session::AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_lookupTimeoutMs(BarcodeLookup::defaultTimeoutMs)
{
    setObjectName(QStringLiteral("TurunGiris_Form"));
    setModal(true);

    Sayfalar = new QTabWidget(this);
    Sayfalar->setObjectName(QStringLiteral("Sayfalar"));

    // First page: the product's boxes.
    auto *first = new QWidget;
    PanelGiris = new QWidget(first);
    PanelGiris->setObjectName(QStringLiteral("PanelGiris"));
    auto *form = new QFormLayout(PanelGiris);

    URUN_BARKOD = bound(new QLineEdit(PanelGiris), QStringLiteral("URUN_BARKOD"));
    URUN_BARKOD->setMaxLength(30);
    btnYeniKod = toolButton(PanelGiris, QStringLiteral("btnYeniKod"), QStringLiteral("…"));
    form->addRow(QStringLiteral("BARKOD NO"), withButton(URUN_BARKOD, btnYeniKod));

    URUN_TANIM = bound(new QLineEdit(PanelGiris), QStringLiteral("URUN_TANIM"));
    URUN_TANIM->setMaxLength(100);
    URUN_TANIM->setProperty(selectAllProperty, true);
    form->addRow(QStringLiteral("ÜRÜN ADI"), URUN_TANIM);

    URUN_KDV = choiceBox(PanelGiris, QStringLiteral("URUN_KDV"), {}, 11);
    form->addRow(QStringLiteral("KDV ORAN"), URUN_KDV);

    BARKOD_TIP = choiceBox(PanelGiris, QStringLiteral("BARKOD_TIP"),
                           {barcode::kind::Article, barcode::kind::Ean8, barcode::kind::Ean13, barcode::kind::UpcA,
                            barcode::kind::UpcE, barcode::kind::NonPlu, barcode::kind::Imei, barcode::kind::Codabar,
                            barcode::kind::Code39, barcode::kind::Code128});
    form->addRow(QStringLiteral("BARKOD TİPİ"), BARKOD_TIP);

    URUN_RAFNO = bound(new QLineEdit(PanelGiris), QStringLiteral("URUN_RAFNO"));
    URUN_RAFNO->setMaxLength(9);
    // Digits only, or nothing. With the limit of nine characters the largest entry is 999999999,
    // which still fits a 32-bit integer.
    URUN_RAFNO->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), URUN_RAFNO));
    form->addRow(QStringLiteral("MİN. STOK SEVİYESİ"), URUN_RAFNO);

    URUN_ALISFIYAT = numberBox(PanelGiris, QStringLiteral("URUN_ALISFIYAT"), 2, 0.0);
    form->addRow(QStringLiteral("BİRİM ALIŞ FİYATI"), URUN_ALISFIYAT);

    URUN_SATISFIYAT = numberBox(PanelGiris, QStringLiteral("URUN_SATISFIYAT"), 2, 0.0);
    btnKarMarji = toolButton(PanelGiris, QStringLiteral("btnKarMarji"), QStringLiteral("%"));
    btnKarMarji->setToolTip(text::MarginHint);
    form->addRow(QStringLiteral("BİRİM SATIŞ FİYATI"), withButton(URUN_SATISFIYAT, btnKarMarji));

    URUN_MARKA = choiceBox(PanelGiris, QStringLiteral("URUN_MARKA"), {});
    btnMarka = toolButton(PanelGiris, QStringLiteral("btnMarka"), QStringLiteral("…"));
    form->addRow(QStringLiteral("ÜRÜN MARKASI"), withButton(URUN_MARKA, btnMarka));

    URUN_DURUM = choiceBox(PanelGiris, QStringLiteral("URUN_DURUM"), {text::Active, text::Passive});
    form->addRow(QStringLiteral("DURUM"), URUN_DURUM);

    URUN_OZELKOD = bound(new QLineEdit(PanelGiris), QStringLiteral("URUN_OZELKOD"));
    URUN_OZELKOD->setMaxLength(50);
    form->addRow(QStringLiteral("ÖZEL KODU"), URUN_OZELKOD);

    // The list is fixed, and start relies on No being in it to preselect it for a new product.
    URUN_HSTUS = choiceBox(PanelGiris, QStringLiteral("URUN_HSTUS"), {text::Yes, text::No});
    form->addRow(QStringLiteral("HIZLI SATIŞ TUŞU"), URUN_HSTUS);

    URUN_MIKTAR = numberBox(PanelGiris, QStringLiteral("URUN_MIKTAR"), 3, -999999999.0);
    form->addRow(QStringLiteral("MEVCUT STOK"), URUN_MIKTAR);

    URUN_BIRIM = choiceBox(PanelGiris, QStringLiteral("URUN_BIRIM"), {});
    btnBirim = toolButton(PanelGiris, QStringLiteral("btnBirim"), QStringLiteral("…"));
    form->addRow(QStringLiteral("ÖLÇÜ BİRİM"), withButton(URUN_BIRIM, btnBirim));

    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(PanelGiris);
    firstLayout->addStretch();
    Sayfalar->addTab(first, text::NewCaption);

    // Second page: the features text.
    auto *features = new QWidget;
    // Outside PanelGiris, so disabling that panel does not reach it; setModes makes it read-only
    // separately.
    URUN_OZELLIK = bound(new QPlainTextEdit(features), QStringLiteral("URUN_OZELLIK"));
    (new QVBoxLayout(features))->addWidget(URUN_OZELLIK);
    Sayfalar->addTab(features, text::FeaturesPage);

    // Third page: the photos.
    auto *photos = new QWidget;
    lstFoto = new QListWidget(photos);
    lstFoto->setObjectName(QStringLiteral("lstFoto"));
    lstFoto->setViewMode(QListView::IconMode);
    lstFoto->setIconSize(QSize(thumbnailSize, thumbnailSize));
    lstFoto->setResizeMode(QListView::Adjust);
    btnFotoEkle = new QPushButton(QStringLiteral("Ekle"), photos);
    btnFotoEkle->setObjectName(QStringLiteral("btnFotoEkle"));
    btnFotoKaldir = new QPushButton(QStringLiteral("Kaldır"), photos);
    btnFotoKaldir->setObjectName(QStringLiteral("btnFotoKaldir"));
    auto *photoButtons = new QHBoxLayout;
    photoButtons->addWidget(btnFotoEkle);
    photoButtons->addWidget(btnFotoKaldir);
    photoButtons->addStretch();
    auto *photoLayout = new QVBoxLayout(photos);
    photoLayout->addWidget(lstFoto, 1);
    photoLayout->addLayout(photoButtons);
    Sayfalar->addTab(photos, text::PhotoPage);

    btnBarkodOlustur = new QPushButton(QStringLiteral("Barkod Oluştur"), this);
    btnBarkodOlustur->setObjectName(QStringLiteral("btnBarkodOlustur"));
    btnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    // Push buttons in a dialog are auto-default, so Enter in a box would press one of them.
    // Scanners end a code with Enter, which here must only move on to the name.
    for (QPushButton *b : {btnBarkodOlustur, btnTamam, btnVazgec, btnFotoEkle, btnFotoKaldir})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnBarkodOlustur);
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sayfalar, 1);
    layout->addLayout(buttons);

    // Watched for the focus leaving it, while the four boxes below are watched for a mouse click
    // that brings the focus.
    URUN_BARKOD->installEventFilter(this);
    for (QWidget *box : {static_cast<QWidget *>(URUN_TANIM), static_cast<QWidget *>(URUN_ALISFIYAT),
                         static_cast<QWidget *>(URUN_SATISFIYAT), static_cast<QWidget *>(URUN_MIKTAR)})
        box->installEventFilter(this);

    // textEdited fires for typing but not for setText. The card can therefore write a padded or
    // new code into the box without clearing the kind it has just found.
    connect(URUN_BARKOD, &QLineEdit::textEdited, this, &TurunGiris_Form::eBarkodChange);
    connect(URUN_BARKOD, &QLineEdit::returnPressed, this, &TurunGiris_Form::eBarkodEnter);
    connect(btnYeniKod, &QToolButton::clicked, this, &TurunGiris_Form::btnYeniKodClick);
    connect(btnKarMarji, &QToolButton::clicked, this, &TurunGiris_Form::btnKarMarjiClick);
    connect(btnMarka, &QToolButton::clicked, this, &TurunGiris_Form::btnMarkaClick);
    connect(btnBirim, &QToolButton::clicked, this, &TurunGiris_Form::btnBirimClick);
    connect(btnFotoEkle, &QPushButton::clicked, this, &TurunGiris_Form::btnFotoEkleClick);
    connect(btnFotoKaldir, &QPushButton::clicked, this, &TurunGiris_Form::btnFotoKaldirClick);
    connect(btnBarkodOlustur, &QPushButton::clicked, this, &TurunGiris_Form::btnBarkodOlusturClick);
    connect(btnTamam, &QPushButton::clicked, this, &TurunGiris_Form::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TurunGiris_Form::btnVazgecClick);

    resize(560, 520);
}

TurunGiris_Form::~TurunGiris_Form() = default;

// One dataset shared through the context, not a copy: its current row and pending edit are the
// card's own state while the card is open.
datastore::Dataset &TurunGiris_Form::products() const { return *m_context.dm().mqUrunler; }

int TurunGiris_Form::Insert() { return open(Mode::Insert); }
int TurunGiris_Form::Edit() { return open(Mode::Edit); }
int TurunGiris_Form::Browse() { return open(Mode::Browse); }

int TurunGiris_Form::open(Mode mode)
{
    // Loading runs as a command, so a failure while reading ends here and the window is not shown
    // half filled.
    if (!session::runCommand(m_context, [&] { start(mode); }))
        return Rejected;
    return exec();
}

QString TurunGiris_Form::caption() const
{
    switch (m_mode) {
    case Mode::Insert:
        return text::NewCaption;
    case Mode::Edit:
        return text::EditCaption;
    case Mode::Browse:
        break;
    }
    return text::BrowseCaption;
}

void TurunGiris_Form::start(Mode mode)
{
    datastore::Dataset &ds = products();
    // The dataset must be open before its state and position mean anything, and any foreign edit
    // must be gone before append or edit is called below.
    if (!ds.isOpen())
        ds.open();
    // A row left pending by another window is dropped, never saved by our append.
    if (ds.isEditing())
        ds.cancel();
    // Edit and Browse need a current row; Insert makes its own and works on an empty list too.
    if (mode != Mode::Insert && ds.recNo() < 0)
        throw datastore::UsageError("product card: no current product to show");

    m_mode = mode;
    // Reset at each start, because done reads it to decide whether the pending row is to be
    // dropped.
    m_saved = false;
    // A new product has no features page; it appears once the product is edited or viewed.
    Sayfalar->setTabVisible(1, mode != Mode::Insert);
    Sayfalar->setCurrentIndex(0);

    if (mode == Mode::Insert) {
        // The lists come before the reset and the defaults, since an entry can be selected only
        // once it is there.
        fillLists(QString(), QString());
        ui::FieldValueReset(this);
        selectText(URUN_DURUM, text::Active);
        selectText(URUN_HSTUS, text::No);
        // The first unit is the one with the lowest BIRIM_ID. The VAT list runs newest first, so
        // its default is the latest row. An empty list leaves no choice.
        URUN_BIRIM->setCurrentIndex(URUN_BIRIM->count() > 0 ? 0 : -1);
        URUN_KDV->setCurrentIndex(URUN_KDV->count() > 0 ? 0 : -1);
        // The append has to come first: the photo key below is written into the pending row.
        ds.append();
        m_photoKey = newPhotoKey();
        ds.setValue(QStringLiteral("UNIGUID"), m_photoKey);
    } else {
        // The product's own unit and brand are passed along so that they are listed even when no
        // longer in use; otherwise the transfer would find no entry to select.
        fillLists(ds.value(QStringLiteral("URUN_BIRIM")).toString(), ds.value(QStringLiteral("URUN_MARKA")).toString());
        ui::FieldValueReset(this);
        ui::FieldValueToScreenTransfer(this, ds);
        // "(MEMO)" stands for the field here and is not the product's text. Clearing the box
        // counts as a change, so the mark is taken back; otherwise a save would overwrite the
        // features with nothing.
        if (URUN_OZELLIK->toPlainText() == QStringLiteral("(MEMO)")) {
            URUN_OZELLIK->clear();
            ui::setUserChanged(URUN_OZELLIK, false);
        }
        m_photoKey = ds.value(QStringLiteral("UNIGUID")).toString();
        if (mode == Mode::Edit) {
            // Opens the row for editing before a missing photo key is written to it. In Browse the
            // row stays untouched and a product without a key simply shows no photos.
            ds.edit();
            // A product from before photo keys (an import) gets one, kept with its next save.
            if (m_photoKey.isEmpty()) {
                m_photoKey = newPhotoKey();
                ds.setValue(QStringLiteral("UNIGUID"), m_photoKey);
            }
        }
    }
    // Needs m_photoKey, which both branches have set by now.
    loadPhotos();
    Sayfalar->setTabText(0, caption());
    setWindowTitle(caption());
    setModes();
    URUN_BARKOD->setFocus();
}

void TurunGiris_Form::setModes()
{
    const bool browse = m_mode == Mode::Browse;
    // Disabling the panel disables every box and small button on it at once.
    PanelGiris->setEnabled(!browse);
    // Read-only rather than disabled, so a long text can still be scrolled and copied.
    URUN_OZELLIK->setReadOnly(browse);
    btnFotoEkle->setEnabled(!browse);
    btnFotoKaldir->setEnabled(!browse);
    btnTamam->setVisible(!browse);
    btnVazgec->setText(browse ? QStringLiteral("Kapat") : QStringLiteral("&Vazgeç"));
    // In Browse this enables the box itself, but the disabled panel around it still keeps it shut.
    // In the other modes the setting decides whether stock may be typed.
    URUN_MIKTAR->setEnabled(browse || !m_context.settings().flag(settings::flag::StockFieldReadOnly));
}

void TurunGiris_Form::fillNames(QComboBox *box, const QStringList &names, const QString &select)
{
    box->clear();
    box->addItems(names);
    // An empty or unlisted name leaves the box without a choice, not on its first entry.
    selectText(box, select);
}

void TurunGiris_Form::fillLists(const QString &ownUnit, const QString &ownBrand)
{
    datastore::Connection &c = products().connection();
    fillNames(URUN_BIRIM, unitNames(c, ownUnit), ownUnit);
    fillNames(URUN_MARKA, brandNames(c, ownBrand), ownBrand);
    URUN_KDV->clear();
    // The rate goes in as item data; the margin button reads it back and the lookup searches by
    // it, so neither depends on the wording.
    for (const VatEntry &e : vatEntries(c))
        URUN_KDV->addItem(e.text, e.rate);
    // The first addItem made entry 0 current. Undoing that leaves the choice to the caller: the
    // default for a new product or the stored value for an existing one.
    URUN_KDV->setCurrentIndex(-1);
}

bool TurunGiris_Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == URUN_BARKOD) {
        // Leaving the box for another box or button; a box or window popping up in front does not count.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Waits until the event loop runs again, when the focus has settled in its new place.
        // Detection may show a message and put the focus back, which would clash with a change
        // still under way. With `this` as context, the call is dropped if the card is destroyed
        // first.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] { eBarkodExit(); });
    } else if (event->type() == QEvent::FocusIn && watched->property(selectAllProperty).toBool()
               && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
        // The click that brought the focus would place the cursor; the selection comes after it.
        QTimer::singleShot(0, watched, [w = watched] {
            // Line edits and spin boxes have no common selectAll, so both types are tried; another
            // kind of widget is left alone.
            if (auto *line = qobject_cast<QLineEdit *>(w))
                line->selectAll();
            else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
                spin->selectAll();
        });
    }
    // The event is passed on in every case: the filter only adds to what the box does itself.
    return QDialog::eventFilter(watched, event);
}

void TurunGiris_Form::eBarkodChange()
{
    // A typed change makes the old kind doubtful. Emptying it is also what lets detectKind run
    // again, as it skips a code that already has one.
    BARKOD_TIP->setCurrentIndex(-1);
    markChanged(BARKOD_TIP);
}

// Settles the kind of the code in the box. True means the caller may go on, even if no kind was
// recognised; false means that a query failed or a scale code was too short. `mayLookUp` is false
// when saving, so that the OK button does not open the match window.
bool TurunGiris_Form::detectKind(bool mayLookUp)
{
    // A kind that is already set, by detection or by the user, is respected, and repeated calls
    // cost no query.
    if (m_mode == Mode::Browse || !BARKOD_TIP->currentText().isEmpty())
        return true;
    BarcodeDetection d;
    // The kind is passed as empty because the check above has just established that the box is.
    if (!session::runCommand(m_context, [&] { d = detectBarcode(products().connection(), URUN_BARKOD->text(), {}); }))
        return false;
    if (d.tooShortForScale) {
        m_context.prompter().errorMessage(text::ScaleLengthMessage);
        URUN_BARKOD->setFocus();
        return false;
    }
    // An unrecognised code has an empty kind, which finds no entry and leaves the box unset, so
    // the next exit tries again.
    selectText(BARKOD_TIP, d.kind);
    markChanged(BARKOD_TIP);
    // The box is rewritten only when detection altered the code, for example by padding "42" to
    // "000042" or cutting a scale label. An unaltered code is not marked as changed.
    if (d.barcode != URUN_BARKOD->text()) {
        URUN_BARKOD->setText(d.barcode);
        markChanged(URUN_BARKOD);
    }
    // Only a new product is looked up: for an existing one a match would replace the name and
    // price already stored.
    if (mayLookUp && m_mode == Mode::Insert && m_context.settings().flag(settings::flag::OnlineBarcodeLookup)
        && lookupApplies(d.kind, d.barcode))
        lookUp();
    return true;
}

void TurunGiris_Form::eBarkodEnter()
{
    // A scanner types the code and sends Enter: the code is read as leaving the box would read it
    // (lookup included), and the name comes next.
    if (m_mode != Mode::Browse && detectKind(true))
        URUN_TANIM->setFocus(Qt::TabFocusReason);
}

void TurunGiris_Form::eBarkodExit()
{
    // Also reached from the event loop after the focus left the box: a card closed meanwhile asks nothing.
    if (isVisible())
        detectKind(true);
}

void TurunGiris_Form::lookUp()
{
    // Read again for each lookup, so a changed configuration counts without reopening the card.
    const LookupSettings settings = LookupSettings::load(m_context.programDir());
    if (!settings.enabled())
        return;
    // A client that is already set is used as it is. Otherwise the card makes one on first need,
    // owns it through m_ownHttp and reuses it for later codes.
    if (!m_http) {
        if (!m_ownHttp)
            m_ownHttp = std::make_unique<platform::QtHttpClient>();
        m_http = m_ownHttp.get();
    }
    BarcodeLookup lookup(*m_http, settings);
    lookup.setTimeout(m_lookupTimeoutMs);
    // Override cursors stack, so each set needs its restore; it comes before any window or message
    // that follows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LookupReply reply = lookup.ask(URUN_BARKOD->text().trimmed(), m_context.session().now().date());
    QApplication::restoreOverrideCursor();
    // The lookup only ever helps: whatever goes wrong is told in the caption and the card goes on.
    if (!reply.ok()) {
        // The caption stays like this until the card is started again, which sets the normal
        // title.
        setWindowTitle(reply.failure);
        return;
    }
    if (reply.matches.empty())
        return;
    int chosen = -1;
    // A chooser that has been set stands in for the window and answers with an index into the
    // matches.
    if (m_chooser) {
        chosen = m_chooser(reply.matches);
    } else {
        TBarkodEslestir_Form window(reply.matches, this);
        if (window.exec() == Accepted)
            chosen = window.chosen();
    }
    // Covers a cancelled window, which leaves -1, and any index from the chooser that lies outside
    // the list.
    if (chosen >= 0 && chosen < int(reply.matches.size()))
        applyMatch(reply.matches[size_t(chosen)]);
}

void TurunGiris_Form::applyMatch(const LookupMatch &match)
{
    // Cut to the 100 characters the name box allows.
    URUN_TANIM->setText(match.name.left(URUN_TANIM->maxLength()));
    markChanged(URUN_TANIM);
    // A match without a positive price leaves the sale price box as it was.
    if (match.price > util::Money()) {
        URUN_SATISFIYAT->setValue(match.price.rounded(2).toDouble());
        markChanged(URUN_SATISFIYAT);
    }
    const int rate = vatRateOf(match.vatRate);
    // A rate that cannot be read, and one that is not in the VAT list (findData then gives -1),
    // both leave the box without a choice, so the previous default is not mistaken for the
    // service's answer.
    URUN_KDV->setCurrentIndex(rate < 0 ? -1 : URUN_KDV->findData(rate));
    markChanged(URUN_KDV);
    // A match brings the name, the sale price and the VAT rate, but no purchase price, which the
    // save check asks for.
    URUN_ALISFIYAT->setFocus();
}

void TurunGiris_Form::btnYeniKodClick()
{
    if (m_mode == Mode::Browse || m_context.settings().flag(settings::flag::NoInStoreBarcodes))
        return;
    const QString kind = BARKOD_TIP->currentText();
    // A code of another kind, such as a scanned EAN-13, is not replaced by an in-store number.
    if (!kind.isEmpty() && kind != barcode::kind::Article)
        return;
    QString code;
    if (!session::runCommand(m_context, [&] { code = nextArticleCode(products().connection()); }))
        return;
    URUN_BARKOD->setText(code);
    markChanged(URUN_BARKOD);
    // Setting the kind together with the code means that leaving the box finds it filled and
    // neither detects nor looks up anything.
    selectText(BARKOD_TIP, barcode::kind::Article);
    markChanged(BARKOD_TIP);
    URUN_BARKOD->selectAll();
    URUN_BARKOD->setFocus();
}

void TurunGiris_Form::btnKarMarjiClick()
{
    const util::Rate margin = m_context.settings().current().profitMargin;
    // The margin is worked out from what the box shows now, not from the stored price.
    const util::Money purchase = boxMoney(URUN_ALISFIYAT);
    const QString refusal = marginRefusal(margin, purchase);
    if (!refusal.isEmpty()) {
        m_context.prompter().errorMessage(refusal);
        return;
    }
    // Without a chosen VAT entry the rate is 0, and marginPrice then applies the margin alone.
    const int rate = URUN_KDV->currentIndex() >= 0 ? URUN_KDV->currentData().toInt() : 0;
    URUN_SATISFIYAT->setValue(marginPrice(purchase, margin, rate).toDouble());
    markChanged(URUN_SATISFIYAT);
    URUN_SATISFIYAT->setFocus();
    URUN_SATISFIYAT->selectAll();
}

// Lets the user pick a unit or brand, then reads the list again whatever the answer, since the
// table may have changed meanwhile. Without a picker it only refreshes the list.
void TurunGiris_Form::pickReference(QComboBox *box, const ReferencePicker &picker, bool units)
{
    const QString previous = box->currentText();
    const QString chosen = picker ? picker(previous) : QString();
    // A cancelled pick keeps the earlier name. It is passed to the query as the product's own, so
    // it stays in the list even if it has been taken out of use.
    const QString select = chosen.isEmpty() ? previous : chosen;
    QStringList names;
    if (!session::runCommand(m_context, [&] {
            datastore::Connection &c = products().connection();
            names = units ? unitNames(c, select) : brandNames(c, select);
        }))
        return;
    // Reached only when the query succeeded, so after a failure the box keeps its old list and
    // choice.
    fillNames(box, names, select);
    // Refreshing the list is no edit; the box is marked only for a real pick.
    if (!chosen.isEmpty()) {
        markChanged(box);
        box->setFocus();
    }
}

void TurunGiris_Form::btnMarkaClick()
{
    if (m_mode != Mode::Browse)
        pickReference(URUN_MARKA, m_brandPicker, false);
}

void TurunGiris_Form::btnBirimClick()
{
    if (m_mode != Mode::Browse)
        pickReference(URUN_BIRIM, m_unitPicker, true);
}

void TurunGiris_Form::loadPhotos()
{
    lstFoto->clear();
    // The key may be empty for a product that is only being viewed; files() then returns nothing.
    for (const QString &name : ProductPhotos(m_context.programDir(), m_photoKey).files())
        addThumbnail(name);
}

void TurunGiris_Form::addThumbnail(const QString &fileName)
{
    // Adding a picture of the same name replaces the file, so its old thumbnail has to go.
    // Counting down keeps the remaining indexes valid, and takeItem hands over ownership, hence
    // the delete.
    for (int i = lstFoto->count() - 1; i >= 0; --i) {
        if (lstFoto->item(i)->data(Qt::UserRole).toString() == fileName)
            delete lstFoto->takeItem(i);
    }
    QImageReader reader(ProductPhotos(m_context.programDir(), m_photoKey).path(fileName));
    // Turns the picture as its orientation data says. The bounds are square, so a photo turned on
    // its side still fits them.
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // Scaling while decoding avoids holding the full picture in memory: 4000 × 3000 is read as 230
    // × 172. When the size cannot be told beforehand, the picture is read as it is.
    if (size.isValid())
        reader.setScaledSize(size.scaled(thumbnailSize, thumbnailSize, Qt::KeepAspectRatio));
    // A file that cannot be decoded still gets an entry, with an empty icon, so it can be selected
    // and removed.
    auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(reader.read())), QString(), lstFoto);
    // The list shows no text; removing a photo and spotting a duplicate both read the file name
    // from here.
    item->setData(Qt::UserRole, fileName);
    item->setToolTip(fileName);
    lstFoto->setCurrentItem(item);
}

void TurunGiris_Form::btnFotoEkleClick()
{
    if (m_mode == Mode::Browse || m_photoKey.isEmpty())
        return;
    const QString picked =
        m_context.prompter().openFileName(QStringLiteral("Fotoğraf Ekle"), QStringLiteral("Resimler (*.jpg *.jpeg)"));
    if (picked.isEmpty())
        return;
    QString name;
    // The thumbnail is added only after the copy succeeded, under the name add() gave the file.
    if (session::runCommand(m_context, [&] { name = ProductPhotos(m_context.programDir(), m_photoKey).add(picked); }))
        addThumbnail(name);
}

void TurunGiris_Form::btnFotoKaldirClick()
{
    QListWidgetItem *item = lstFoto->currentItem();
    if (m_mode == Mode::Browse || !item)
        return;
    const QString name = item->data(Qt::UserRole).toString();
    // The file goes first. If it cannot be deleted, the entry stays and the list still matches the
    // folder. Deleting the item also takes it out of the list widget.
    if (session::runCommand(m_context, [&] { ProductPhotos(m_context.programDir(), m_photoKey).remove(name); }))
        delete item;
}

void TurunGiris_Form::btnBarkodOlusturClick() { m_context.prompter().normalMessage(text::NotInThisVersion); }

// Writes the boxes to the row and commits. It shows no messages itself: errors leave as exceptions
// for runCommand in btnTamamClick.
void TurunGiris_Form::save()
{
    datastore::Dataset &ds = products();
    datastore::Transaction transaction(ds.connection());
    if (!ds.isEditing()) {
        // The edit was dropped (the row had been changed by another till and was read again): the
        // boxes go onto the row as it is now.
        if (m_mode == Mode::Insert) {
            ds.append();
            // The fresh row knows nothing of the key given in start. Using the same one keeps the
            // photos already copied during this entry with the product.
            ds.setValue(QStringLiteral("UNIGUID"), m_photoKey);
        } else {
            ds.edit();
        }
    }
    // Needs a row in edit or append state, which the block above has ensured.
    ui::ScreenToFieldValueTransfer(this, ds);
    const QString user = m_context.session().user().name;
    const QDateTime now = m_context.session().now();
    // The insert columns are written once, with the new row; later saves touch only the change
    // columns, so the record information keeps its original author.
    if (m_mode == Mode::Insert) {
        ds.setValue(QStringLiteral("SYS_EKLEYEN"), user);
        ds.setValue(QStringLiteral("SYS_ETARIH"), now);
    } else {
        ds.setValue(QStringLiteral("SYS_DUZELTEN"), user);
        ds.setValue(QStringLiteral("SYS_DTARIH"), now);
    }
    // Posting sends the row inside the open transaction; it becomes lasting only with the commit
    // below.
    ds.post();
    try {
        transaction.commit();
    } catch (...) {
        // The row is in the list but not in the database: read the list again before telling why.
        transaction.rollback();
        // A failing refresh is swallowed on purpose, because the user should hear why the commit
        // failed. The throw after it passes on that first error, not the one from the refresh.
        try {
            ds.refresh();
        } catch (...) {
        }
        throw;
    }
}

void TurunGiris_Form::btnTamamClick()
{
    if (m_mode == Mode::Browse)
        return;
    // Trimmed before detection, so blanks around a code do not affect its kind. As setText is no
    // typing, a kind already set survives.
    const QString trimmed = URUN_BARKOD->text().trimmed();
    if (trimmed != URUN_BARKOD->text()) {
        URUN_BARKOD->setText(trimmed);
        markChanged(URUN_BARKOD);
    }
    // Saving straight from the barcode box (Enter) detects the kind as leaving it would.
    if (!detectKind(false))
        return;
    // The name is checked before the prices, following the order of the boxes, and only the first
    // refusal is shown.
    if (const QString refusal = nameRefusal(URUN_TANIM->text()); !refusal.isEmpty()) {
        m_context.prompter().errorMessage(refusal);
        URUN_TANIM->setFocus();
        return;
    }
    // The boxes are read as money, so the check compares exact amounts with zero.
    const QString refusal = priceRefusal(boxMoney(URUN_ALISFIYAT), boxMoney(URUN_SATISFIYAT));
    if (!refusal.isEmpty()) {
        m_context.prompter().errorMessage(refusal);
        (refusal == text::NoSalePriceMessage ? URUN_SATISFIYAT : URUN_ALISFIYAT)->setFocus();
        return;
    }
    if (!session::runCommand(m_context, [this] { save(); }))
        return; // the reason has been shown; the card keeps its values
    // Must be set before accept, which runs done at once: there, a card not marked as saved would
    // have a row still in edit state cancelled.
    m_saved = true;
    accept();
}

void TurunGiris_Form::btnVazgecClick() { reject(); }

// OK, the cancel button and Esc all end here, which makes it the one place for dropping an
// unfinished row. Browse is left out because it never began an edit.
void TurunGiris_Form::done(int result)
{
    datastore::Dataset &ds = products();
    // isEditing is asked as well, because the edit may already have been dropped while the card
    // was open.
    if (!m_saved && m_mode != Mode::Browse && ds.isEditing())
        ds.cancel();
    QDialog::done(result);
}

} // namespace zelvio::products
