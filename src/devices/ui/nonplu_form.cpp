/*
 * Builds the panel, grid and columns for scale-barcode layouts and turns what the panel shows into
 * a NonPluDefinition. The constructor creates the boxes that the other methods read, so they rely
 * on its having run to the end. The check before a save and the stamping of the row both start
 * from definitionOnScreen(), so they judge and store the same layout. When a save is refused, the
 * message text itself decides which box gets the focus.
 */
#include "devices/ui/nonplu_form.h"

#include "datastore/dm.h"
#include "session/app_context.h"
#include "ui/data_grid.h"
#include "ui/form_binding.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>

namespace zelvio::devices {

namespace {

const QString barcodeKindField = QStringLiteral("NPLU_BARKODTIP");
const QString checkDigitField = QStringLiteral("NPLU_KONTROL_HANESI");

// Tags of the form binding: 10 keeps the chosen text, 11 the number kept with the item.
constexpr int storesText = 10;
// Boxes with this tag depend on the item data that addNumberedChoice() sets, since that is where
// the number sits.
constexpr int storesId = 11;

// "00 - Hayır" stores 0, "01 - Evet" stores 1: the number the item's text starts with.
int leadingNumber(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end].isDigit())
        ++end;
    // "01 - Evet" stops at the blank with end = 2, so "01" becomes 1. A text without leading
    // digits leaves an empty string, which converts to 0.
    return text.left(end).toInt();
}

} // namespace

TNonPlu_Form::TNonPlu_Form(session::AppContext &context, QWidget *parent)
    : ui::ListWindow(context, *context.dm().mqNPlu, QStringLiteral("TNonPlu_Form"), QString::fromUtf16(kNonPluFormCaption),
                     parent)
{
    resize(860, 400);
    gridNPlu = grid();
    gridNPlu->setObjectName(QStringLiteral("gridNPlu"));

    QStringList prefixes;
    for (int prefix = 20; prefix <= 29; ++prefix)
        prefixes << QString::number(prefix);
    NPLU_NO = addNumberedChoice(QStringLiteral("NPLU_NO"), QStringLiteral("İŞARET KODU"), storesText, prefixes);
    NPLU_PLUBOYUT = addNumberBox(QStringLiteral("NPLU_PLUBOYUT"), QStringLiteral("PLU UZUNLUĞU"), QStringLiteral("(1 - 9)"));
    NPLU_KONTROL_HANESI = addNumberedChoice(checkDigitField, QStringLiteral("KONTROL HANESİ"), storesId,
                                            {QStringLiteral("00 - Hayır"), QStringLiteral("01 - Evet")});
    NPLU_FMTURU = addNumberedChoice(QStringLiteral("NPLU_FMTURU"), QStringLiteral("FİYAT / MİKTAR"), storesText,
                                    {QString::fromUtf16(kNonPluQuantityText), QString::fromUtf16(kNonPluPriceText)});
    NPLU_FMBOYUT = addNumberBox(QStringLiteral("NPLU_FMBOYUT"), QStringLiteral("FİYAT/MİKTAR UZUN."), QStringLiteral("(1 - 9)"));
    NPLU_ONDALIKBOYUT =
        addNumberBox(QStringLiteral("NPLU_ONDALIKBOYUT"), QStringLiteral("ONDALIK HANE KONT."), QStringLiteral("(1 - 3)"));

    setColumns({{barcodeKindField, QStringLiteral("Ean Tipi")},
                {QStringLiteral("NPLU_NO"), QStringLiteral("İşaret Kodu")},
                {QStringLiteral("NPLU_PLUBOYUT"), QStringLiteral("Plu Uzunluk")},
                {QStringLiteral("NPLU_FMBOYUT"), QStringLiteral("Fiyat / Miktar Uzn.")},
                {QStringLiteral("NPLU_FMTURU"), QStringLiteral("Fiyat / Miktar")},
                {checkDigitField, QStringLiteral("Kontrol Hanesi")},
                {QStringLiteral("NPLU_ONDALIKBOYUT"), QStringLiteral("Ondalık Uzunluk")},
                {QStringLiteral("NPLU_STATUS"), QString()}});
    // Looked up by field name after setColumns(), so reordering the list above cannot hide the
    // wrong column.
    const int statusColumn = gridNPlu->columnOf(QStringLiteral("NPLU_STATUS"));
    gridNPlu->setColumnHidden(statusColumn, true);
    gridNPlu->setColumnChoosable(statusColumn, false);
    gridNPlu->setEmptyText(QString::fromUtf16(kNonPluEmptyGridText));

    updateModes();
}

QComboBox *TNonPlu_Form::addNumberedChoice(const QString &field, const QString &caption, int tag, const QStringList &items)
{
    QComboBox *box = addChoiceBox(field, caption, tag, items);
    // Each item's data is the number in its text, not its position: in the prefix box the item at
    // index 0 carries 20.
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, leadingNumber(box->itemText(i)));
    return box;
}

NonPluDefinition TNonPlu_Form::definitionOnScreen() const
{
    NonPluDefinition d;
    // With nothing chosen the index is -1 and the prefix becomes 0, which is outside the 20 to 29
    // the box offers.
    d.prefix = NPLU_NO->currentIndex() >= 0 ? NPLU_NO->currentText().toInt() : 0;
    d.productLength = NPLU_PLUBOYUT->value();
    d.checkDigitLength = NPLU_KONTROL_HANESI->currentIndex() >= 0 ? NPLU_KONTROL_HANESI->currentData().toInt() : 0;
    d.valueKind = nonPluValueKindFromText(NPLU_FMTURU->currentText());
    d.valueLength = NPLU_FMBOYUT->value();
    d.decimals = NPLU_ONDALIKBOYUT->value();
    return d;
}

QString TNonPlu_Form::checkBeforeSave() { return nonPluSaveError(definitionOnScreen()); }

void TNonPlu_Form::focusAfterRefusal(const QString &message)
{
    // The zero-length message does not say which length is zero. A product length above 0 points
    // to the value length: with 5 and 0 on screen the focus goes to NPLU_FMBOYUT. Other messages
    // lead to the product length.
    if (message == QStringView(kNoPrefixMessage))
        NPLU_NO->setFocus();
    else if (message == QStringView(kZeroLengthMessage) && NPLU_PLUBOYUT->value() > 0)
        NPLU_FMBOYUT->setFocus();
    else
        NPLU_PLUBOYUT->setFocus();
}

void TNonPlu_Form::writeRow()
{
    // The barcode kind has no box in the panel, so the transfer does not supply it. It is set
    // separately, before post(), to be part of the row being saved.
    ui::ScreenToFieldValueTransfer(PanelData, dataset());
    dataset().setValue(barcodeKindField, nonPluPrepareForSave(definitionOnScreen()).barcodeKind);
    dataset().post();
}

} // namespace zelvio::devices
