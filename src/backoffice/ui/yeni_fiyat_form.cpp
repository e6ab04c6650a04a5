/*
 * Asks for a price change and hands it back as a PriceChange. Giris sets the direction and empties
 * the boxes, then runs the dialog; the direction stays in m_change and steers how the percentage
 * is read. Confirming parses both boxes into a local value and copies it to m_change only once
 * everything passes. A refused box gets a message and the focus, and the dialog stays open.
 */
#include "backoffice/ui/yeni_fiyat_form.h"

#include "backoffice/price_input.h"
#include "session/app_context.h"
#include "ui/push_button.h"
#include "util/user_error.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zelvio::backoffice {

namespace {

// A titled panel holding a sign label and its box.
QGroupBox *panel(QWidget *parent, const QString &name, QLabel *&sign, const QString &signName, QLineEdit *&box,
                 const QString &boxName)
{
    auto *p = new QGroupBox(parent);
    p->setObjectName(name);
    auto *row = new QHBoxLayout(p);
    sign = new QLabel(p);
    sign->setObjectName(signName);
    sign->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    box = new QLineEdit(p);
    box->setObjectName(boxName);
    box->setAlignment(Qt::AlignRight);
    box->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    sign->setBuddy(box);
    row->addWidget(sign);
    row->addWidget(box, 1);
    return p;
}

} // namespace

TYeniFiyat_Form::TYeniFiyat_Form(session::AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TYeniFiyat_Form"));
    setWindowTitle(QStringLiteral("Zelvio"));
    setModal(true);

    pcSayfa = new QTabWidget(this);
    pcSayfa->setObjectName(QStringLiteral("pcSayfa"));
    auto *page = new QWidget(pcSayfa);
    pcSayfa->addTab(page, QStringLiteral(u"YENİ FİYAT"));
    // panel() fills its reference parameters, so these two calls are what set lblOran, ORAN,
    // lblTutar and TUTAR; the lines below may use them only afterwards.
    pnlOran = panel(page, QStringLiteral("pnlOran"), lblOran, QStringLiteral("lblOran"), ORAN, QStringLiteral("ORAN"));
    pnlTutar = panel(page, QStringLiteral("pnlTutar"), lblTutar, QStringLiteral("lblTutar"), TUTAR, QStringLiteral("TUTAR"));
    lblOran->setText(QStringLiteral("%"));
    // Placeholders are only painted: an untouched box still returns an empty text, not "0" or
    // "0,00".
    ORAN->setPlaceholderText(QStringLiteral("0"));
    TUTAR->setPlaceholderText(QStringLiteral("0,00"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(pnlOran);
    pageLayout->addWidget(pnlTutar);

    btnTamam = ui::makeButton(this, QStringLiteral("btnTamam"), QStringLiteral("Tamam"));
    btnTamam->setDefault(true);
    btnVazgec = ui::makeButton(this, QStringLiteral("btnVazgec"), QStringLiteral(u"Vazgeç"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcSayfa);
    layout->addLayout(buttons);

    connect(btnTamam, &QPushButton::clicked, this, &TYeniFiyat_Form::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes when the box loses focus or Enter is pressed, not at each keystroke,
    // so the text is not regrouped under the user's cursor. The setText in the handler does not
    // emit it again.
    connect(ORAN, &QLineEdit::editingFinished, this, &TYeniFiyat_Form::showPercentGrouped);
}

bool TYeniFiyat_Form::Giris(const QString &kind)
{
    // Only "indirim", in either case, means a reduction; any other text is taken as a raise.
    const bool raise = kind.compare(QStringLiteral("indirim"), Qt::CaseInsensitive) != 0;
    // The previous change is wiped before the dialog opens, so after a cancel change() holds the
    // new direction and default values rather than an older answer.
    m_change = {};
    m_change.direction = raise ? PriceDirection::Raise : PriceDirection::Reduce;
    const QString title = raise ? QStringLiteral(u"FİYATLARA ZAM YAP :") : QStringLiteral(u"FİYATLARA İNDİRİM YAP :");
    pnlOran->setTitle(title);
    pnlTutar->setTitle(title);
    lblTutar->setText(raise ? QStringLiteral("+") : QStringLiteral("-"));
    ORAN->clear();
    TUTAR->clear();
    ORAN->setFocus();
    return exec() == Accepted;
}

void TYeniFiyat_Form::btnTamamClick()
{
    // Parsing goes into a local copy, so a refusal halfway leaves m_change untouched. Its
    // direction must be carried over first, since readPercent needs it.
    PriceChange change;
    change.direction = m_change.direction;
    try {
        change.percent = readPercent(change.direction, ORAN->text());
    } catch (const util::UserError &e) {
        refuse(ORAN, e.message());
        return;
    }
    // Each box has its own try block so that the focus lands on the one at fault. If both are
    // wrong, the percentage is reported first and the amount at the next attempt.
    try {
        change.amount = readAmount(TUTAR->text());
    } catch (const util::UserError &e) {
        refuse(TUTAR, e.message());
        return;
    }
    // Nothing typed would write every listed price back unchanged: surely not what was meant.
    if (change.percent == 0 && change.amount.isZero()) {
        refuse(ORAN, QString::fromUtf16(kPriceNothingMessage));
        return;
    }
    m_change = change;
    accept();
}

void TYeniFiyat_Form::refuse(QLineEdit *box, const QString &message)
{
    m_context.prompter().errorMessage(message);
    box->setFocus();
    // With the whole text selected, the next keystroke replaces the refused entry.
    box->selectAll();
}

void TYeniFiyat_Form::showPercentGrouped()
{
    // An empty box stays empty, so its placeholder remains visible.
    if (ORAN->text().trimmed().isEmpty())
        return;
    try {
        // Turkish grouping uses a dot, so 1500 becomes "1.500". btnTamamClick later parses this
        // rewritten text, so readPercent must accept the grouped form as well.
        ORAN->setText(QLocale(QLocale::Turkish).toString(readPercent(m_change.direction, ORAN->text())));
    } catch (const util::UserError &) {
        // Left as typed: "Tamam" says what is wrong with it.
    }
}

} // namespace zelvio::backoffice
