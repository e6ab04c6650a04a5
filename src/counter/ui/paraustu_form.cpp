/*
 * Takes the amount received and a salesperson and keeps the change up to date while the amount is
 * typed. Typing, the touch keys, setGrandTotal() and reset() all end in ParaUstuHesapla(), which
 * works from the text of eAlinanPara and from m_total and writes m_change and eParaUstu. Giris()
 * reloads the salespeople, sets the total and then blocks in exec(); afterwards the caller reads
 * received(), change() and salesperson(), which still hold their values because closing clears
 * nothing.
 */
#include "counter/ui/paraustu_form.h"

#include "counter/change.h"
#include "datastore/connection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <exception>

namespace zelvio::counter {

namespace {

QLineEdit *moneyField(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    return e;
}

} // namespace

TparaustuForm::TparaustuForm(datastore::Connection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("TparaustuForm"));
    setWindowTitle(QStringLiteral("Para Üstü"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout();
    cPlasiyer = new QComboBox(this);
    cPlasiyer->setObjectName(QStringLiteral("cPlasiyer"));
    form->addRow(QStringLiteral("PLASİYER"), cPlasiyer);
    eAlinanPara = moneyField(QStringLiteral("eAlinanPara"), this);
    // Digits, thousands points and at most two decimals after the comma, as amounts are typed here.
    eAlinanPara->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]{0,15}(,[0-9]{0,2})?")), eAlinanPara));
    form->addRow(QStringLiteral("ALINAN PARA"), eAlinanPara);
    eParaUstu = moneyField(QStringLiteral("eParaUstu"), this);
    eParaUstu->setReadOnly(true);
    eParaUstu->installEventFilter(this);
    form->addRow(QStringLiteral("PARA ÜSTÜ"), eParaUstu);
    v->addLayout(form);
    v->addWidget(buildKeyboard());

    // Connected to textChanged, not textEdited, so that changes made by code, such as reset(),
    // also update the change.
    connect(eAlinanPara, &QLineEdit::textChanged, this, [this] { ParaUstuHesapla(); });
    ParaUstuHesapla();
}

QWidget *TparaustuForm::buildKeyboard()
{
    touchKeyboard = new QWidget(this);
    touchKeyboard->setObjectName(QStringLiteral("touchKeyboard"));
    auto *g = new QGridLayout(touchKeyboard);
    g->setContentsMargins(0, 0, 0, 0);
    const char *keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00", ","};
    for (int i = 0; i < 12; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(keys[i]), touchKeyboard);
        b->setObjectName(QStringLiteral("ParaKey") + QString::number(i));
        // None of the touch keys takes the focus, so the cursor and the selection in eAlinanPara
        // survive a tap.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(40);
        // Three keys to a row: index 9, the "0", lands in row 3, column 0. Column 3 stays free for
        // the two keys added below.
        g->addWidget(b, i / 3, i % 3);
        connect(b, &QPushButton::clicked, this, [this, b] {
            eAlinanPara->setFocus();
            // insert() replaces the selected text and then asks the validator. After Giris() has
            // selected everything, the first key replaces the old amount; "00" typed after "5"
            // gives "500", and a second comma is refused.
            eAlinanPara->insert(b->text());
        });
    }
    auto *back = new QPushButton(QStringLiteral("SİL"), touchKeyboard);
    back->setObjectName(QStringLiteral("ParaKeySil"));
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QPushButton::clicked, this, [this] { eAlinanPara->backspace(); });
    g->addWidget(back, 0, 3);
    auto *enter = new QPushButton(QStringLiteral("GİRİŞ"), touchKeyboard);
    enter->setObjectName(QStringLiteral("ParaKeyEnter"));
    enter->setFocusPolicy(Qt::NoFocus);
    connect(enter, &QPushButton::clicked, this, [this] { accept(); });
    g->addWidget(enter, 1, 3, 3, 1);
    return touchKeyboard;
}

void TparaustuForm::loadSalespeople()
{
    cPlasiyer->clear();
    const datastore::ResultSet r = m_connection.query(
        QStringLiteral("select PL_ID, PL_AD from plasiyer where PL_DURUM = :DURUM order by PL_ID"),
        {{QStringLiteral("DURUM"), QStringLiteral("Kullanımda")}});
    for (const auto &row : r.rows)
        cPlasiyer->addItem(row[1].toString(), row[0]);
    // The empty entry makes index 0 exist in every case, and salesperson() then returns an empty
    // name.
    if (cPlasiyer->count() == 0)
        cPlasiyer->addItem(QString());
    cPlasiyer->setCurrentIndex(0);
}

void TparaustuForm::Giris(util::Money grandTotal)
{
    loadSalespeople();
    // The amount is not cleared here, so one kept from an earlier try shows its change against
    // this total at once.
    setGrandTotal(grandTotal);
    eAlinanPara->setFocus();
    eAlinanPara->selectAll();
    exec();
}

void TparaustuForm::setGrandTotal(util::Money total)
{
    m_total = total;
    ParaUstuHesapla();
}

void TparaustuForm::reset()
{
    // Clearing a filled field already recalculates through textChanged, but with the old total.
    // The call at the end is needed for the zero total, and for a field that was empty and so sent
    // no signal.
    eAlinanPara->clear();
    m_total = {};
    ParaUstuHesapla();
}

util::Money TparaustuForm::received() const
{
    const QString text = eAlinanPara->text().trimmed();
    if (text.isEmpty())
        return {};
    // The validator lets through what is still being typed ("1.", ","); that counts as nothing yet.
    try {
        return util::Money::parseDisplay(text);
    } catch (const std::exception &) {
        return {};
    }
}

QString TparaustuForm::salesperson() const { return cPlasiyer->currentText(); }

void TparaustuForm::ParaUstuHesapla()
{
    // The counter:: prefix is needed: without it the name would find this method instead of the
    // free function that does the calculation.
    m_change = counter::ParaUstuHesapla(received(), m_total);
    eParaUstu->setText(m_change.toDisplay(2));
}

void TparaustuForm::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere closes the window; so does Esc. The sale is recorded either way.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Handled before QDialog sees the key, because QDialog answers Enter by clicking the
        // default button, and push buttons in a dialog can become that by themselves, touch keys
        // included.
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TparaustuForm::eventFilter(QObject *watched, QEvent *event)
{
    // The change is shown, not typed: entering its field hands the keyboard to the amount received.
    if (watched == eParaUstu && event->type() == QEvent::FocusIn)
        eAlinanPara->setFocus();
    return QDialog::eventFilter(watched, event);
}

} // namespace zelvio::counter
