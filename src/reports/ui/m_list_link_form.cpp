/*
 * Lets the user choose several entries by moving them between a list of options and a list of
 * chosen ones. Each choice is one list item carrying its caption and, if it has one, its id, and
 * lies in exactly one of the two lists. Buttons, double clicks and the Enter key all end in
 * moveCurrent() or moveAll(), which also refresh the buttons. store() reads the chosen list alone
 * and joins it into a single comma-separated value.
 */
#include "reports/ui/m_list_link_form.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvio::reports {

namespace {

constexpr int kIdRole = Qt::UserRole;

QListWidgetItem *itemFor(const ListChoice &choice)
{
    auto *item = new QListWidgetItem(choice.caption);
    // A choice without an id leaves the role unset, which store() recognises by an invalid
    // QVariant.
    if (choice.id)
        item->setData(kIdRole, *choice.id);
    return item;
}

// Builds an SQL text literal with inner apostrophes doubled: A'B becomes 'A''B'.
QString quotedCaption(const QString &caption) { return u'\'' + QString(caption).replace(u'\'', QStringLiteral("''")) + u'\''; }

} // namespace

TmListLinkForm::TmListLinkForm(TKolonParam &param, QWidget *parent) : ValueEditor(param, parent)
{
    setWindowTitle(QStringLiteral("Parametreler"));
    auto *grid = new QGridLayout;
    lbSecenekler = new QListWidget(page());
    lbSecenekler->setObjectName(QStringLiteral("lbSecenekler"));
    lbSecilenler = new QListWidget(page());
    lbSecilenler->setObjectName(QStringLiteral("lbSecilenler"));
    btnEkle = new QPushButton(QStringLiteral("EKLE ->"), page());
    btnTumunuEkle = new QPushButton(QStringLiteral("TÜMÜNÜ ->>"), page());
    btnCikart = new QPushButton(QStringLiteral("<- ÇIKART"), page());
    btnHepsiniCikart = new QPushButton(QStringLiteral("<<- HEPSİNİ"), page());
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnEkle, btnTumunuEkle, btnCikart, btnHepsiniCikart}) {
        // In a dialog an auto-default button would answer the Enter key, which here moves list
        // entries.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    grid->addWidget(new QLabel(param.fieldCaption, page()), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Seçilenler"), page()), 0, 2);
    grid->addWidget(lbSecenekler, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(lbSecilenler, 1, 2);
    pageLayout()->addLayout(grid);

    // The earlier choice is found again by caption text alone, so a caption must not contain a
    // comma, and choices sharing a caption are all taken as chosen. The chosen list reopens in the
    // order of param.lists, not in the order of picking.
    const QStringList chosen = param.fieldValue1.split(u',', Qt::SkipEmptyParts);
    for (const ListChoice &choice : param.lists)
        (chosen.contains(choice.caption) ? lbSecilenler : lbSecenekler)->addItem(itemFor(choice));

    connect(btnEkle, &QPushButton::clicked, this, [this] { moveCurrent(lbSecenekler, lbSecilenler); });
    connect(btnTumunuEkle, &QPushButton::clicked, this, [this] { moveAll(lbSecenekler, lbSecilenler); });
    connect(btnCikart, &QPushButton::clicked, this, [this] { moveCurrent(lbSecilenler, lbSecenekler); });
    connect(btnHepsiniCikart, &QPushButton::clicked, this, [this] { moveAll(lbSecilenler, lbSecenekler); });
    connect(lbSecenekler, &QListWidget::itemDoubleClicked, this, [this] { moveCurrent(lbSecenekler, lbSecilenler); });
    connect(lbSecilenler, &QListWidget::itemDoubleClicked, this, [this] { moveCurrent(lbSecilenler, lbSecenekler); });
    for (QListWidget *l : {lbSecenekler, lbSecilenler}) {
        // The filter sees key presses before the list itself does.
        l->installEventFilter(this);
        connect(l, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    }
    // The lists were filled before the signals were connected, so the first button state has to be
    // set by hand.
    updateButtons();
}

bool TmListLinkForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == lbSecenekler || watched == lbSecilenler)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == lbSecenekler)
                moveCurrent(lbSecenekler, lbSecilenler);
            else
                moveCurrent(lbSecilenler, lbSecenekler);
            // Swallows the key, so that it does not travel on to the dialog and trigger a default
            // button.
            return true;
        }
    }
    return ValueEditor::eventFilter(watched, event);
}

void TmListLinkForm::moveCurrent(QListWidget *from, QListWidget *to)
{
    const int row = from->currentRow();
    if (row < 0)
        return;
    // takeItem() hands the item over without deleting it and addItem() gives it to the other list,
    // so its id moves along.
    to->addItem(from->takeItem(row));
    // The signal sent while the item was being taken came before it reached the other list, so the
    // counts must be looked at again.
    updateButtons();
}

void TmListLinkForm::moveAll(QListWidget *from, QListWidget *to)
{
    // Taking from the front keeps the entries in their order.
    while (from->count() > 0)
        to->addItem(from->takeItem(0));
    updateButtons();
}

void TmListLinkForm::updateButtons()
{
    // Moving one entry needs a current row; moving all needs only a non-empty list.
    btnEkle->setEnabled(lbSecenekler->currentRow() >= 0);
    btnTumunuEkle->setEnabled(lbSecenekler->count() > 0);
    btnCikart->setEnabled(lbSecilenler->currentRow() >= 0);
    btnHepsiniCikart->setEnabled(lbSecilenler->count() > 0);
}

void TmListLinkForm::store()
{
    QStringList captions, quoted, ids;
    for (int i = 0; i < lbSecilenler->count(); ++i) {
        const QListWidgetItem *item = lbSecilenler->item(i);
        captions << item->text();
        quoted << quotedCaption(item->text());
        if (item->data(kIdRole).isValid())
            ids << QString::number(item->data(kIdRole).toLongLong());
    }
    m_param.fieldValue1 = captions.join(u',');
    // A list has no end value, so one left in the row is removed.
    m_param.fieldValue2.clear();
    m_param.fieldDBValue2 = QVariant();
    // Picking A (id 3) and B (id 7) stores 'A','B' for a string column, 3,7 for a reference column
    // and A,B otherwise. Nothing chosen gives a null value, not an empty text.
    if (captions.isEmpty())
        m_param.fieldDBValue1 = QVariant();
    else if (m_param.isDBType(QStringLiteral("string")))
        m_param.fieldDBValue1 = quoted.join(u',');
    else if (m_param.isDBType(QStringLiteral("referans")))
        m_param.fieldDBValue1 = ids.join(u',');
    else
        m_param.fieldDBValue1 = m_param.fieldValue1;
}

} // namespace zelvio::reports
