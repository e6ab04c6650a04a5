#include "app/quick_sale_keys.h"

#include "app/kavrena_form.h"
#include "counter/quick_sale_layout.h"
#include "counter/quick_sale_products.h"
#include "datastore/dm.h"
#include "datastore/errors.h"
#include "products/product_photos.h"
#include "session/app_context.h"
#include "settings/flag_list.h"
#include "settings/settings_values.h"
#include "util/prompter.h"
#include "util/turkish_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace zelvio::app {

namespace {

const QString kKeyFont = QStringLiteral("Tahoma");
constexpr int kNameFontSize = 7;
constexpr int kSplitterRestMs = 150;

bool isQuickKey(const QObject *o)
{
    return o->objectName().startsWith(QLatin1String("_x")) && o->objectName().endsWith(QLatin1String("HizliSatTus"));
}

} // namespace

QuickSaleKeys::QuickSaleKeys(TKavrena_Form &form, session::AppContext &context, QObject *parent)
    : QObject(parent), m_form(form), m_context(context)
{
    // The box scrolls down only; its keys wrap to its width.
    m_form.hScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form.hScrollBox->viewport()->installEventFilter(this);
    m_splitterRest.setSingleShot(true);
    m_splitterRest.setInterval(kSplitterRestMs);
    connect(&m_splitterRest, &QTimer::timeout, this, &QuickSaleKeys::HizliSatisTuslari);
    connect(m_form.cxSplitter2, &QSplitter::splitterMoved, &m_splitterRest, qOverload<>(&QTimer::start));
}

QuickSaleKeys::~QuickSaleKeys()
{
    m_form.hScrollBox->viewport()->removeEventFilter(this);
    for (QPushButton *k : keys())
        k->removeEventFilter(this);
}

QList<QPushButton *> QuickSaleKeys::keys() const
{
    QList<QPushButton *> out;
    for (QPushButton *b : m_form.hScrollBox->widget()->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
        if (isQuickKey(b))
            out.append(b);
    }
    return out;
}

QPushButton *QuickSaleKeys::key(int productId) const
{
    return m_form.hScrollBox->widget()->findChild<QPushButton *>(counter::quickKeyName(productId),
                                                                  Qt::FindDirectChildrenOnly);
}

int QuickSaleKeys::boxWidth() const
{
    // The room inside the frame, less the scroll bar, which appears once the keys fill the height.
    const QScrollArea *box = m_form.hScrollBox;
    return box->width() - 2 * box->frameWidth() - box->verticalScrollBar()->sizeHint().width();
}

void QuickSaleKeys::HizliSatisTuslari()
{
    if (m_building) {
        m_again = true;
        return;
    }
    m_building = true;
    m_again = false;

    QList<counter::QuickSaleProduct> products;
    try {
        products = counter::quickSaleProducts(m_context.dm().MyCon);
    } catch (const datastore::SilentAbort &) {
        m_building = false; // the data module has told what went wrong
        return;
    }
    const settings::Settings &s = m_context.settings().current();
    const QSize size(counter::quickKeySize(s.keyWidth, counter::kDefaultQuickKeyWidth),
                     counter::quickKeySize(s.keyHeight, counter::kDefaultQuickKeyHeight));
    if (products.isEmpty() || s.flags.isChecked(settings::flag::HideQuickSaleKeys)) {
        m_form.setQuickSalePanelVisible(false);
        m_building = false;
        return;
    }

    QWidget *contents = m_form.hScrollBox->widget();
    // The box holds at least one key across: narrower, the splitter would cut every key in half.
    QScrollArea *box = m_form.hScrollBox;
    const int oneKey = size.width() + 4 + 2 * box->frameWidth() + box->verticalScrollBar()->sizeHint().width();
    if (box->minimumWidth() != oneKey) {
        box->setMinimumWidth(oneKey);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // Shown before the keys are placed: a box that was hidden gets its width back from the splitter
    // only once it shows and the splitter has laid it out.
    if (!m_form.hScrollBox->isVisible()) {
        m_form.setQuickSalePanelVisible(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    m_form.hScrollBox->verticalScrollBar()->setValue(0);
    const QList<QPoint> at = counter::quickKeyPositions(int(products.size()), boxWidth(), size);
    // Keys of products no longer marked go too: left in place they would lie under the new keys and
    // still sell a product the shop took off quick sale.
    QHash<QString, QPushButton *> old;
    for (QPushButton *k : keys())
        old.insert(k->objectName(), k);

    int bottom = 0;
    for (qsizetype i = 0; i < products.size(); ++i) {
        // A long build (many photos) keeps the window alive; a key already made can be pressed.
        QCoreApplication::processEvents();
        const counter::QuickSaleProduct &p = products[i];
        if (QPushButton *previous = old.take(counter::quickKeyName(p.id)))
            delete previous;
        QPushButton *k = makeKey(p, size, contents);
        k->move(at[i]);
        k->show();
        bottom = std::max(bottom, at[i].y() + size.height());
    }
    for (QPushButton *stale : std::as_const(old))
        delete stale;
    contents->setMinimumHeight(bottom + 5);

    m_building = false;
    if (m_again)
        QTimer::singleShot(0, this, &QuickSaleKeys::HizliSatisTuslari);
}

QPushButton *QuickSaleKeys::makeKey(const counter::QuickSaleProduct &product, QSize size, QWidget *contents)
{
    const QString caption = util::StripHotkeyChange(product.name);
    auto *k = new QPushButton(contents);
    k->setObjectName(counter::quickKeyName(product.id));
    k->setToolTip(product.barcode);
    k->setFixedSize(size);
    k->setFont(QFont(kKeyFont));
    k->setFocusPolicy(Qt::NoFocus);
    k->setAccessibleName(caption);
    k->installEventFilter(this);
    connect(k, &QPushButton::clicked, this, [this, k] { keyClicked(k); });

    const products::ProductPhotos photos(m_context.programDir(), product.photoKey);
    const QStringList files = product.photoKey.isEmpty() ? QStringList() : photos.files();
    const QPixmap pic = files.isEmpty() ? QPixmap() : picture(photos.path(files.first()), caption, size);
    if (!pic.isNull()) {
        k->setIcon(QIcon(pic));
        k->setIconSize(pic.size());
        return k;
    }
    // The name, wrapped over as many lines as the key holds. A label inside the button wraps where
    // a button's own text cannot; it lets the mouse through to the button.
    auto *text = new QLabel(caption, k);
    text->setObjectName(QStringLiteral("caption"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(k);
    // The key keeps the size of the settings whatever the name needs.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(text);
    k->setFixedSize(size);
    return k;
}

QPixmap QuickSaleKeys::picture(const QString &path, const QString &caption, QSize size)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        // The key is made all the same, with the product's name instead of the picture.
        m_context.prompter().errorMessage(QStringLiteral("Ürün resmi yüklenemedi: ") + path);
        return {};
    }
    const QSize drawn = counter::quickKeyPictureSize(image.size(), size);
    if (drawn.isEmpty())
        return {};
    QPixmap out(drawn);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), drawn), image);
    const QRect strip(0, drawn.height() - counter::kQuickKeyNameStrip, drawn.width(), counter::kQuickKeyNameStrip);
    painter.fillRect(strip, Qt::white);
    QFont font(kKeyFont);
    font.setPointSize(kNameFontSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRect text = strip.adjusted(2, 0, -2, 0);
    const QString name = QFontMetrics(font).elidedText(util::UpperCaseEx(caption), Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, name);
    return out;
}

void QuickSaleKeys::keyClicked(QPushButton *key)
{
    QLineEdit *entry = m_form.eBarkod;
    entry->setFocus();
    entry->setText(key->toolTip());
    entry->end(false);
    // Queued, as a scanner's Enter would arrive: the entry field's own Enter runs the lookup with the
    // pending quantity.
    QCoreApplication::postEvent(entry, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                     QStringLiteral("\r")));
    entry->setFocus();
}

bool QuickSaleKeys::eventFilter(QObject *watched, QEvent *event)
{
    // The keyboard stays with the entry field: a scanner reading while the mouse rests on the box
    // must not lose its code. The wheel scrolls the box under the mouse without the focus.
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        if (m_form.isActiveWindow())
            m_form.eBarkod->setFocus();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zelvio::app
