/*
 * Builds the counter's main window in code: toolbar, left panel, basket list, quick keys, the
 * floating receipt choice and the status bar. The constructor runs the builders in a fixed order,
 * because later steps use widgets made by earlier ones. Object names tie the widgets to the style
 * sheet. The form holds no sale rules: it offers its widgets, a few setters and signals, while its
 * event filter watches mouse events across the application to hide the receipt choice, report logo
 * clicks and send the focus back to the entry field.
 */
#include "app/kavrena_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zelvio::app {

namespace {

// These labels share one object name, which is what the style rule for captions matches. Looking
// up a single caption by name is therefore ambiguous, and renaming one takes it out of that rule.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("caption"));
    return l;
}

// The name is also the style sheet's key: the colours of btnNakit, btnKK, btnSatisIptal and
// btnSatisIade hang on it.
QPushButton *payButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumHeight(44);
    // Payment buttons are pressed with the mouse or their function key; Tab stays on the entry field.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Right alignment is the default because amounts line up on their last digit; texts such as the
// item name pass left alignment instead.
QLabel *valueLabel(const QString &name, QWidget *parent, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(align);
    return l;
}

// Selectors starting with # match object names, so renaming a widget drops its look without any
// error. Rules under #LeftPanel reach only that panel's descendants; the basket list, the receipt
// choice and the status text stand outside it and have rules of their own.
const char *counterStyle = R"(
#LeftPanel { background: #1f2a36; }
#LeftPanel QLabel { color: #e8eef4; }
#LeftPanel QLabel#caption { color: #9fb3c8; font-size: 11pt; }
#kTopLabel { background: #0b1117; color: #5dff7a; padding: 6px 12px;
             border: 2px solid #33465a; border-radius: 6px; }
#eGToplam, #eIndirim { font-size: 13pt; font-weight: bold; }
#AciklamaLabel { font-size: 13pt; font-weight: bold; color: #ffd966; }
#adetLabel, #bFiyatLabel { font-size: 12pt; }
#lUsd, #lEuro, #lSterlin { font-size: 11pt; }
#TeraziPanel { background: #0b1117; border: 1px solid #33465a; border-radius: 4px; }
#TeraziValue { color: #ffb347; font-size: 20pt; font-weight: bold; }
#eBarkod { font-size: 18pt; padding: 4px; background: #fffbe6; color: #111; border: 2px solid #ffb347; }
#LeftPanel QPushButton { font-size: 11pt; font-weight: bold; }
#btnNakit { background: #2e7d32; color: white; }
#btnKK { background: #1565c0; color: white; }
#btnSatisIptal { background: #b71c1c; color: white; }
#btnSatisIade:checked { background: #ef6c00; color: white; }
#btnNakit:disabled, #btnKK:disabled, #btnSatisIptal:disabled { background: #46535f; color: #8a97a3; }
#panBaski { background: #fffbe6; border: 2px solid #ffb347; }
#Sepet { font-size: 12pt; }
#StatusPanel { font-weight: bold; }
)";

} // namespace

TKavrena_Form::TKavrena_Form(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Kavrena_Form"));
    setWindowTitle(QStringLiteral("Zelvio"));
    setStyleSheet(QString::fromUtf8(counterStyle));

    // buildToolbar returns a plain QWidget pointer, so it is cast back; the cast gives null if
    // that method ever returns something other than a QToolBar.
    addToolBar(Qt::TopToolBarArea, qobject_cast<QToolBar *>(buildToolbar()));

    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Creates eBarkod, panOdeme and the other left-hand widgets that later steps and the event
    // filter use, so it has to run before them.
    row->addWidget(buildLeftPanel());

    cxSplitter2 = new QSplitter(Qt::Horizontal, central);
    cxSplitter2->setObjectName(QStringLiteral("cxSplitter2"));
    Sepet = new QTableView(cxSplitter2);
    Sepet->setObjectName(QStringLiteral("Sepet"));
    Sepet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Sepet->setSelectionBehavior(QAbstractItemView::SelectRows);
    Sepet->setSelectionMode(QAbstractItemView::SingleSelection);
    Sepet->setShowGrid(true);
    Sepet->setAlternatingRowColors(true);
    Sepet->verticalHeader()->setVisible(false);
    Sepet->verticalHeader()->setDefaultSectionSize(24);
    Sepet->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Sepet->horizontalHeader()->setStretchLastSection(true);
    // The cashier never works in the list: a click there hands the keyboard back to the entry field.
    Sepet->setFocusPolicy(Qt::NoFocus);
    // Mouse events in a table go to its viewport, not to the table itself, so the viewport is what
    // eventFilter compares with.
    Sepet->viewport()->installEventFilter(this);

    hScrollBox = new QScrollArea(cxSplitter2);
    hScrollBox->setObjectName(QStringLiteral("hScrollBox"));
    hScrollBox->setWidgetResizable(true);
    hScrollBox->setFocusPolicy(Qt::NoFocus);
    auto *quickKeys = new QWidget(hScrollBox);
    quickKeys->setObjectName(QStringLiteral("hScrollBoxContents"));
    hScrollBox->setWidget(quickKeys);
    // The weights 3 and 1 favour the basket list over the quick keys when the splitter shares out
    // its width.
    cxSplitter2->setStretchFactor(0, 3);
    cxSplitter2->setStretchFactor(1, 1);
    // The left panel has a fixed width, so the splitter with stretch 1 takes up the rest of the
    // row.
    row->addWidget(cxSplitter2, 1);
    setCentralWidget(central);

    // A direct child of the form and in no layout, so it can float over the other widgets;
    // showReceiptChoice places it on each opening.
    panBaski = new QFrame(this);
    panBaski->setObjectName(QStringLiteral("panBaski"));
    panBaski->setFrameShape(QFrame::StyledPanel);
    // The panel itself can hold the keyboard focus, while its two buttons, made by payButton,
    // refuse it.
    panBaski->setFocusPolicy(Qt::StrongFocus);
    auto *choice = new QHBoxLayout(panBaski);
    choice->setContentsMargins(6, 6, 6, 6);
    btnBelgesiz = payButton(QStringLiteral("btnBelgesiz"), QStringLiteral("BELGESİZ [F12]"), panBaski);
    btnBilgiFisi = payButton(QStringLiteral("btnBilgiFisi"), QStringLiteral("BİLGİ FİŞİ [F11]"), panBaski);
    choice->addWidget(btnBelgesiz);
    choice->addWidget(btnBilgiFisi);
    panBaski->adjustSize();
    panBaski->hide();

    buildStatusBar();
    // Installed on the application because a press on some other widget must also reach
    // eventFilter. It comes after the builders, since the filter reads Sepet, eBarkod and
    // Image2Pan.
    qApp->installEventFilter(this);
    fitToScreen();
    eBarkod->setFocus();
}

TKavrena_Form::~TKavrena_Form()
{
    // qApp is null once the application object is gone. Otherwise the filter is taken off here,
    // before the base destructor deletes the child widgets it reads.
    if (qApp)
        qApp->removeEventFilter(this);
}

QWidget *TKavrena_Form::buildToolbar()
{
    AnaToolbar = new QToolBar(QStringLiteral("Ana Menü"), this);
    AnaToolbar->setObjectName(QStringLiteral("AnaToolbar"));
    AnaToolbar->setMovable(false);
    AnaToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AnaToolbar->setStyleSheet(QStringLiteral("QToolButton { font-size: 12pt; font-weight: bold; padding: 8px 18px; }"));

    auto *spacer = new QWidget(AnaToolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The expanding spacer pushes what follows to the right edge. Its action is kept as a marker:
    // an action inserted before it lands on the left, among the commands.
    toolbarCommandsEnd = AnaToolbar->addWidget(spacer);
    // A QLabel has no clicked signal; eventFilter turns a mouse release on this one into
    // logoClicked.
    Image2Pan = new QLabel(QStringLiteral("Zelvio"), AnaToolbar);
    Image2Pan->setObjectName(QStringLiteral("Image2Pan"));
    Image2Pan->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold; color: #1565c0; padding: 0 10px;"));
    Image2Pan->setCursor(Qt::PointingHandCursor);
    AnaToolbar->addWidget(Image2Pan);
    return AnaToolbar;
}

// Stacks the panel from top to bottom: totals, current item, currencies, payment, scale, entry
// field, discounts, photos, keypad. LeftPanel is set first because the widgets made here, and
// those of buildKeypad, take it as their parent.
QWidget *TKavrena_Form::buildLeftPanel()
{
    LeftPanel = new QFrame(this);
    LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    // A starting width; fitAmountBoxes may raise it later but does not lower it.
    LeftPanel->setFixedWidth(380);
    auto *v = new QVBoxLayout(LeftPanel);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(6);

    auto *totals = new QGridLayout();
    totals->addWidget(caption(QStringLiteral("Genel Toplam :"), LeftPanel), 0, 0);
    eGToplam = valueLabel(QStringLiteral("eGToplam"), LeftPanel);
    totals->addWidget(eGToplam, 0, 1);
    totals->addWidget(caption(QStringLiteral("İndirimler :"), LeftPanel), 1, 0);
    eIndirim = valueLabel(QStringLiteral("eIndirim"), LeftPanel);
    totals->addWidget(eIndirim, 1, 1);
    v->addLayout(totals);

    kTopLabel = valueLabel(QStringLiteral("kTopLabel"), LeftPanel);
    // The size is set here rather than in the style sheet: a style sheet font would win over the
    // smaller one the counter picks when a large total does not fit.
    QFont big = kTopLabel->font();
    big.setPointSize(kTopLabelPointSize);
    big.setBold(true);
    kTopLabel->setFont(big);
    kTopLabel->setText(QStringLiteral("0,00"));
    // Keeps the row at least this high when a smaller font is set for a long total, so the widgets
    // below do not move up.
    kTopLabel->setMinimumHeight(80);
    v->addWidget(kTopLabel);

    AciklamaLabel = valueLabel(QStringLiteral("AciklamaLabel"), LeftPanel, Qt::AlignLeft | Qt::AlignVCenter);
    // The panel's width is fixed, so a long text has to continue on further lines.
    AciklamaLabel->setWordWrap(true);
    v->addWidget(AciklamaLabel);
    auto *item = new QHBoxLayout();
    adetLabel = valueLabel(QStringLiteral("adetLabel"), LeftPanel, Qt::AlignLeft | Qt::AlignVCenter);
    bFiyatLabel = valueLabel(QStringLiteral("bFiyatLabel"), LeftPanel);
    item->addWidget(adetLabel);
    item->addWidget(bFiyatLabel);
    v->addLayout(item);

    auto *currencies = new QGridLayout();
    // Holds the addresses of the three label members, so one loop can create each label and store
    // it in its member.
    const struct {
        QLabel **label;
        const char *name;
        const char *symbol;
    } rates[] = {{&lUsd, "lUsd", "$"}, {&lEuro, "lEuro", "€"}, {&lSterlin, "lSterlin", "£"}};
    int c = 0;
    for (const auto &r : rates) {
        auto *sym = caption(QString::fromUtf8(r.symbol), LeftPanel);
        // Replaces the leading "l" with "i": "lUsd" gives "iUsd". The new name also takes the
        // symbol out of the caption style rule.
        sym->setObjectName(QStringLiteral("i") + QString::fromLatin1(r.name).mid(1));
        *r.label = valueLabel(QString::fromLatin1(r.name), LeftPanel, Qt::AlignLeft | Qt::AlignVCenter);
        (*r.label)->setText(QStringLiteral("0,00"));
        // Each currency takes two columns, symbol then amount: c = 0 uses columns 0 and 1, c = 1
        // uses 2 and 3, c = 2 uses 4 and 5.
        currencies->addWidget(sym, 0, c * 2);
        currencies->addWidget(*r.label, 0, c * 2 + 1);
        ++c;
    }
    v->addLayout(currencies);

    // Cash and card; the receipt choice opens under the pressed one.
    panOdeme = new QFrame(LeftPanel);
    // This frame encloses both payment buttons; showReceiptChoice takes its lower edge as the top
    // of the receipt choice.
    panOdeme->setObjectName(QStringLiteral("panOdeme"));
    auto *pay = new QHBoxLayout(panOdeme);
    pay->setContentsMargins(0, 0, 0, 0);
    btnNakit = payButton(QStringLiteral("btnNakit"), QStringLiteral("NAKİT ÖDEME [F2]"), panOdeme);
    btnKK = payButton(QStringLiteral("btnKK"), QStringLiteral("KREDİ KARTI [F3]"), panOdeme);
    pay->addWidget(btnNakit);
    pay->addWidget(btnKK);
    v->addWidget(panOdeme);

    auto *saleButtons = new QHBoxLayout();
    btnSatisIade = payButton(QStringLiteral("btnSatisIade"), QStringLiteral("SATIŞ İADE"), LeftPanel);
    // A toggle: down while the sale is a customer return.
    btnSatisIade->setCheckable(true);
    btnSatisIptal = payButton(QStringLiteral("btnSatisIptal"), QStringLiteral("SATIŞ İPTAL"), LeftPanel);
    btnSatisIptal->setToolTip(QStringLiteral("Satış İptal"));
    saleButtons->addWidget(btnSatisIade);
    saleButtons->addWidget(btnSatisIptal);
    v->addLayout(saleButtons);

    TeraziPanel = new QFrame(LeftPanel);
    TeraziPanel->setObjectName(QStringLiteral("TeraziPanel"));
    auto *scale = new QHBoxLayout(TeraziPanel);
    scale->addWidget(caption(QStringLiteral("TERAZİ"), TeraziPanel));
    TeraziValue = valueLabel(QStringLiteral("TeraziValue"), TeraziPanel);
    TeraziValue->setText(QStringLiteral("0.00"));
    scale->addWidget(TeraziValue, 1);
    // Starts hidden, and appears only through setScalePanelVisible as far as this form is
    // concerned.
    TeraziPanel->hide();
    v->addWidget(TeraziPanel);

    auto *entry = new QHBoxLayout();
    eBarkod = new QLineEdit(LeftPanel);
    eBarkod->setObjectName(QStringLiteral("eBarkod"));
    eBarkod->setPlaceholderText(QStringLiteral("Barkod okutunuz..."));
    // Digits only; the quantity prefix is typed with the multiply key, which the counter handles.
    eBarkod->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), eBarkod));
    entry->addWidget(eBarkod, 1);
    btnUrunAra = new QToolButton(LeftPanel);
    btnUrunAra->setObjectName(QStringLiteral("btnUrunAra"));
    btnUrunAra->setText(QStringLiteral("...."));
    btnUrunAra->setToolTip(QStringLiteral("Ürün ara"));
    btnUrunAra->setFocusPolicy(Qt::NoFocus);
    entry->addWidget(btnUrunAra);
    cxButton1 = new QToolButton(LeftPanel);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setText(QStringLiteral("F9"));
    cxButton1->setFocusPolicy(Qt::NoFocus);
    entry->addWidget(cxButton1);
    v->addLayout(entry);

    PanIskonto = new QFrame(LeftPanel);
    PanIskonto->setObjectName(QStringLiteral("PanIskonto"));
    auto *disc = new QGridLayout(PanIskonto);
    disc->setContentsMargins(0, 0, 0, 0);
    disc->addWidget(caption(QStringLiteral("İSKONTO TUTARI"), PanIskonto), 0, 0);
    sIskonto = new QDoubleSpinBox(PanIskonto);
    sIskonto->setObjectName(QStringLiteral("sIskonto"));
    sIskonto->setDecimals(2);
    // A QDoubleSpinBox stops at 99.99 by default, too low for an amount. The minimum stays at its
    // default of 0, so no negative discount can be typed.
    sIskonto->setMaximum(1e9);
    sIskonto->setButtonSymbols(QAbstractSpinBox::NoButtons);
    disc->addWidget(sIskonto, 0, 1);
    disc->addWidget(caption(QStringLiteral("İSKONTO ORAN"), PanIskonto), 1, 0);
    sIskontoOran = new QDoubleSpinBox(PanIskonto);
    sIskontoOran->setObjectName(QStringLiteral("sIskontoOran"));
    sIskontoOran->setDecimals(2);
    // A rate runs from 0 to 100; the suffix below is display only and is not part of value().
    sIskontoOran->setMaximum(100);
    sIskontoOran->setSuffix(QStringLiteral(" %"));
    sIskontoOran->setButtonSymbols(QAbstractSpinBox::NoButtons);
    disc->addWidget(sIskontoOran, 1, 1);
    v->addWidget(PanIskonto);

    panResim = new QFrame(LeftPanel);
    panResim->setObjectName(QStringLiteral("panResim"));
    auto *pic = new QVBoxLayout(panResim);
    pic->setContentsMargins(0, 0, 0, 0);
    // Every photo of the product side by side, small; the strip scrolls when they do not fit.
    UrunResim = new QListWidget(panResim);
    UrunResim->setObjectName(QStringLiteral("UrunResim"));
    UrunResim->setViewMode(QListView::IconMode);
    UrunResim->setFlow(QListView::LeftToRight);
    UrunResim->setWrapping(false);
    UrunResim->setMovement(QListView::Static);
    UrunResim->setIconSize(QSize(kPhotoSize, kPhotoSize));
    UrunResim->setSpacing(2);
    UrunResim->setFocusPolicy(Qt::NoFocus);
    UrunResim->setSelectionMode(QAbstractItemView::NoSelection);
    // A fixed height keeps the strip the same size whether a product has one photo or many; the 24
    // is room beyond the icon itself.
    UrunResim->setFixedHeight(kPhotoSize + 24);
    pic->addWidget(UrunResim);
    panResim->hide();
    v->addWidget(panResim);

    v->addWidget(buildKeypad());
    // Takes the spare height at the bottom, so the widgets above stay packed at the top, also when
    // some of them are hidden.
    v->addStretch(1);
    return LeftPanel;
}

QWidget *TKavrena_Form::buildKeypad()
{
    NumPanel = new QFrame(LeftPanel);
    NumPanel->setObjectName(QStringLiteral("NumPanel"));
    auto *g = new QGridLayout(NumPanel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(4);
    // Digits set the quantity of the next product; "*" and "GİRİŞ" act like the keyboard's keys. The
    // counter wires them.
    const char *keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "", "*"};
    // The number in the object name is the position, not the digit: NumKey0 shows 7 and NumKey9
    // shows 0. Code that wires the keys must go by the text or by this table.
    for (int i = 0; i < 12; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(keys[i]), NumPanel);
        b->setObjectName(QStringLiteral("NumKey") + QString::number(i));
        b->setMinimumHeight(36);
        b->setFocusPolicy(Qt::NoFocus);
        // Three keys to a row: i = 5, the key 6, lands in row 1, column 2; i = 10 lands in row 3,
        // column 1.
        g->addWidget(b, i / 3, i % 3);
        // Position 10 has an empty text in the table and becomes the clear key. It is renamed, so
        // no NumKey10 exists.
        if (i == 10) {
            b->setObjectName(QStringLiteral("NumClear"));
            b->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
            b->setToolTip(QStringLiteral("Miktarı temizle"));
        }
    }
    auto *enter = new QPushButton(QStringLiteral("GİRİŞ"), NumPanel);
    enter->setObjectName(QStringLiteral("NumEnter"));
    enter->setFocusPolicy(Qt::NoFocus);
    enter->setMinimumHeight(36);
    // Row 4 follows the four rows of keys, and the button spans all three columns.
    g->addWidget(enter, 4, 0, 1, 3);
    return NumPanel;
}

void TKavrena_Form::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    fRzStatusUser = new QLabel(bar);
    fRzStatusUser->setObjectName(QStringLiteral("fRzStatusUser"));
    fRzStatusUser->setMinimumWidth(140);
    fKeyState = new QLabel(bar);
    fKeyState->setObjectName(QStringLiteral("fKeyState"));
    StatusPanel = new QLabel(QStringLiteral("[F1] - Sepet Beklet"), bar);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    fClock = new QLabel(bar);
    fClock->setObjectName(QStringLiteral("fClock"));
    bar->addWidget(fRzStatusUser);
    bar->addWidget(fKeyState);
    bar->addWidget(StatusPanel, 1);
    // Permanent widgets sit at the right end and are not covered by temporary status messages.
    bar->addPermanentWidget(fClock);
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &TKavrena_Form::updateClock);
    m_clock->start(1000);
    // The first timeout comes only after a second; without this call the clock would be blank
    // until then.
    updateClock();
}

void TKavrena_Form::updateClock()
{
    fClock->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

// The five visibility setters switch a whole panel, and the layout or splitter gives its room to
// the neighbours. Hidden widgets live on with their contents: a discount box keeps its value while
// its panel is hidden.
void TKavrena_Form::setScalePanelVisible(bool visible) { TeraziPanel->setVisible(visible); }
void TKavrena_Form::setQuickSalePanelVisible(bool visible) { hScrollBox->setVisible(visible); }
void TKavrena_Form::setDiscountPanelVisible(bool visible) { PanIskonto->setVisible(visible); }
void TKavrena_Form::setPicturePanelVisible(bool visible) { panResim->setVisible(visible); }
void TKavrena_Form::setKeypadVisible(bool visible) { NumPanel->setVisible(visible); }
void TKavrena_Form::setStatusText(const QString &text) { StatusPanel->setText(text); }

void TKavrena_Form::setPurchasePriceColumnAllowed(bool allowed)
{
    // An unchanged value sends no signal. On a change the member is set before the signal goes
    // out, so a slot that asks the form sees the new value.
    if (m_purchasePriceAllowed == allowed)
        return;
    m_purchasePriceAllowed = allowed;
    Q_EMIT purchasePriceColumnAllowedChanged(allowed);
}

// Opens the choice flush with the pressed button's left edge and directly below the payment row.
// The button must lie inside this form, because mapTo needs an ancestor as its target.
void TKavrena_Form::showReceiptChoice(QWidget *payButton)
{
    const int left = payButton->mapTo(this, QPoint(0, 0)).x();
    // The point at the frame's full height is its lower edge. With panOdeme at y = 300 in the form
    // and 44 high, the choice starts at y = 344.
    const int top = panOdeme->mapTo(this, QPoint(0, panOdeme->height())).y();
    panBaski->adjustSize();
    panBaski->move(left, top);
    // The choice overlaps widgets of the central area, so it has to be brought to the front of its
    // siblings.
    panBaski->raise();
    panBaski->show();
    // Moves the keyboard from the entry field to the panel, so the next keys do not end up in the
    // barcode text.
    panBaski->setFocus();
}

// Widens the amount boxes until the given text fits, then the panel around them. It measures with
// each label's current font, so it should run while kTopLabel still has its full size; a reduced
// font would give too small a width.
void TKavrena_Form::fitAmountBoxes(const QString &widest)
{
    for (QLabel *label : {kTopLabel, lUsd, lEuro, lSterlin}) {
        // The style sheet sets fonts, borders and padding: measured as polished.
        label->ensurePolished();
        // Border, padding and margins as the label lays out its text (whatever the width now).
        const int frame = label->width() - label->contentsRect().width() + 2 * label->margin();
        // For example, a label 300 wide with a 272 wide contents area and no margin has a frame of
        // 28; a text of 250 then needs 250 + 28 + 2 = 280.
        label->setMinimumWidth(QFontMetrics(label->font()).horizontalAdvance(widest) + frame + 2);
    }
    // The currency boxes stand side by side, so their widths add up and may exceed the panel. A
    // layout needing 410 widens a panel of 380 to 410; one needing 350 leaves it at 380.
    LeftPanel->setFixedWidth(std::max(LeftPanel->width(), LeftPanel->layout()->minimumSize().width()));
}

void TKavrena_Form::fitToScreen()
{
    // Falls back to the primary screen when the window has none; with no screen at all the
    // geometry stays as it is.
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // The available area leaves out space the desktop reserves, such as a taskbar.
    const QRect work = s->availableGeometry();
    setGeometry(work);
}

// Runs for events of objects throughout the application, so it has to stay cheap and test the
// event type before anything else. It only reacts and does not consume: the base class decides the
// return value.
bool TKavrena_Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton && panBaski && panBaski->isVisible()) {
            QWidget *w = qobject_cast<QWidget *>(watched);
            if (!w || (w != panBaski && !panBaski->isAncestorOf(w)))
                panBaski->hide();
        }
    }
    if (watched == Image2Pan && event->type() == QEvent::MouseButtonRelease)
        Q_EMIT logoClicked();
    // Acts on the release, when the table has already handled the press and selected the row.
    if (watched == Sepet->viewport() && event->type() == QEvent::MouseButtonRelease)
        eBarkod->setFocus();
    return QMainWindow::eventFilter(watched, event);
}

void TKavrena_Form::closeEvent(QCloseEvent *event)
{
    // mayClose is an optional hook: unset, the window closes without asking. When it returns false
    // the event is ignored, the window stays open and closing is not sent.
    if (mayClose && !mayClose()) {
        event->ignore();
        return;
    }
    // Sent before the base class handles the event, so listeners still find the window and its
    // widgets in place.
    Q_EMIT closing();
    QMainWindow::closeEvent(event);
}

} // namespace zelvio::app
