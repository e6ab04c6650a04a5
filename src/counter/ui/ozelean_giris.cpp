/*
 * Asks for one number, a quantity or a price, for a product code. ask() is the way in through the
 * QuantityPriceDialog interface: it runs Giris(), which sets up the caption, decimals and start
 * value and waits in exec(), and then reads the number through value(). The same widgets serve
 * each call, so what one call leaves in them is what the next one starts from.
 */
#include "counter/ui/ozelean_giris.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvio::counter {

TOzelEan_Giris::TOzelEan_Giris(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TOzelEan_Giris"));
    setWindowTitle(QStringLiteral("Miktar / Fiyat"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout();
    NPluBarkod = new QLineEdit(this);
    NPluBarkod->setObjectName(QStringLiteral("NPluBarkod"));
    NPluBarkod->setReadOnly(true);
    NPluBarkod->setFocusPolicy(Qt::NoFocus);
    form->addRow(QStringLiteral("NPlu Barkod"), NPluBarkod);
    ValueCaption = new QLabel(QStringLiteral("Miktar"), this);
    ValueCaption->setObjectName(QStringLiteral("ValueCaption"));
    Value = new QDoubleSpinBox(this);
    Value->setObjectName(QStringLiteral("Value"));
    Value->setDecimals(3);
    // The spin box rounds its maximum to the decimals in force, so the three decimals are set
    // first. The minimum stays at Qt's default of 0, so no negative number can be typed.
    Value->setMaximum(999999.999);
    Value->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Value->setStyleSheet(QStringLiteral("font-size: 16pt;"));
    form->addRow(ValueCaption, Value);
    v->addLayout(form);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    v->addLayout(buttons);
    // The code given to done() is what exec() returns in Giris(), so 6 and 2 take the place of
    // QDialog's own 1 and 0.
    connect(btnTamam, &QPushButton::clicked, this, [this] { done(Tamam); });
    connect(btnVazgec, &QPushButton::clicked, this, [this] { done(Vazgec); });
}

int TOzelEan_Giris::Giris(const QString &code, util::Money price, util::Quantity quantity)
{
    NPluBarkod->setText(code);
    if (!quantity.isZero()) {
        ValueCaption->setText(QStringLiteral("Miktar"));
        Value->setDecimals(3);
        Value->setValue(quantity.toDouble());
    }
    // Tested after the quantity, so a price wins when both are set: quantity 1.250 with price
    // 12.50 ends as "Fiyat" and 12.50. The decimals go before the value in both branches because
    // setValue() rounds to them; with 2 left over from a price, a quantity of 1.234 would become
    // 1.23.
    if (!price.isZero()) {
        ValueCaption->setText(QStringLiteral("Fiyat"));
        Value->setDecimals(2);
        Value->setValue(price.toDouble());
    }
    Value->setFocus();
    Value->selectAll();
    const int r = exec();
    // Esc and the window's close button count as "Vazgeç".
    return r == Tamam ? Tamam : Vazgec;
}

// The box holds its value rounded to the decimals it shows; read through its 15 digits that is the
// typed number exactly.
util::Money TOzelEan_Giris::value() const { return util::Money::fromDouble(Value->value()); }

bool TOzelEan_Giris::ask(const QString &code, util::Money price, util::Quantity quantity, util::Money *value)
{
    if (Giris(code, price, quantity) != Tamam)
        return false;
    // The caller may pass null when it only needs the answer; on "Vazgeç" its value is left
    // untouched. The parameter hides the method of the same name, hence this->.
    if (value)
        *value = this->value();
    return true;
}

} // namespace zelvio::counter
