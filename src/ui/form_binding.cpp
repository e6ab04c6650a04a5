/*
 * Moves values between a form's bound controls and the current record, matching each control to
 * the field named by its object name. Loading and resetting clear the user-changed marks; saving
 * reads them to skip untouched controls in an edited row, except for the kinds that are written
 * regardless. All three transfers pick controls through boundControls and takesPart and then
 * branch on the control kind. A currency box also carries its loaded amount from loading to
 * saving, so that decimals it does not show are kept.
 */
#include "ui/form_binding.h"

#include "datastore/dataset.h"
#include "datastore/errors.h"
#include "ui/bound_control.h"
#include "ui/field_text.h"
#include "ui/image_control.h"
#include "util/errors.h"
#include "util/fixed_point.h"
#include "util/variant_numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace zelvio::ui {

namespace {

using datastore::Dataset;

// Dynamic property of a currency box holding the exact Money last loaded. toScreen sets it,
// resetControl clears it and toRecord compares it with the box.
const char *const loadedNumberProperty = "loadedNumber";

// With textTag the field holds the item's text; with idTag it holds the whole number kept in the
// item's data.
constexpr int textTag = 10;
constexpr int idTag = 11;

QList<QWidget *> boundControls(QWidget *form)
{
    // The search goes through nested containers as well, and a null form gives an empty list, so
    // the transfers then touch no control.
    QList<QWidget *> result;
    if (!form)
        return result;
    const QList<QWidget *> all = form->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (isBound(w) && controlKind(w) != ControlKind::None)
            result << w;
    }
    return result;
}

// Choice controls only mean something with tag 10 or 11; with any other tag they stay out.
bool takesPart(QWidget *w)
{
    const ControlKind kind = controlKind(w);
    if (kind == ControlKind::ComboBox || kind == ControlKind::ListBox)
        return controlTag(w) == textTag || controlTag(w) == idTag;
    return true;
}

const datastore::FieldInfo &requireField(const Dataset &ds, const QString &name)
{
    const int i = ds.fieldIndex(name);
    // The exception ends the whole transfer at this control; the controls before it have already
    // been handled.
    if (i < 0)
        throw datastore::UsageError("no field " + name.toStdString() + " in " + ds.name().toStdString());
    return ds.fields()[size_t(i)];
}

// The dates a date box can show start at its minimum; that first day stands for "no date" and shows
// as a blank.
void clearDateBox(QDateTimeEdit *box)
{
    // Qt shows the special text only when it is not empty, hence a single space. A text the form
    // has set itself is kept.
    if (box->specialValueText().isEmpty())
        box->setSpecialValueText(QStringLiteral(" "));
    box->setDateTime(box->minimumDateTime());
}

// The box's minimum is reserved for this purpose, and dateBoxValue saves it as null.
bool dateBoxIsEmpty(const QDateTimeEdit *box) { return box->dateTime() == box->minimumDateTime(); }

// An id kept with a choice item, or -1 when the item has none.
int itemId(const QVariant &data)
{
    bool ok = false;
    const int id = data.toInt(&ok);
    return ok ? id : -1;
}

std::optional<int> storedId(const QVariant &value)
{
    // Null is kept apart from id 0, which is a real id that an item may carry. Null and unreadable
    // values both end with nothing selected.
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    try {
        return util::VarToInt(value);
    } catch (const util::ConversionError &) {
        return std::nullopt;
    }
}

void widenRange(QSpinBox *box, int value)
{
    // The range only grows: a box of 0 to 100 given 250 goes to 250 and stays that wide for the
    // records loaded after it.
    if (value < box->minimum())
        box->setMinimum(value);
    if (value > box->maximum())
        box->setMaximum(value);
}

void widenRange(QDoubleSpinBox *box, double value)
{
    if (value < box->minimum())
        box->setMinimum(value);
    if (value > box->maximum())
        box->setMaximum(value);
}

double storedNumber(const QVariant &value)
{
    // A value that is no number counts as 0, so one such field does not stop the rest of the form
    // from loading.
    try {
        return util::VarToDouble(value);
    } catch (const util::ConversionError &) {
        return 0.0;
    }
}

// A stored amount exactly, whether the data layer read it as a double or as Money; a value that is
// no number shows as 0.
util::Money storedMoney(const QVariant &value)
{
    try {
        return util::Money::fromVariant(value);
    } catch (const util::ConversionError &) {
        return util::Money();
    } catch (const std::overflow_error &) {
        return util::Money();
    }
}

void resetControl(QWidget *w)
{
    // The casts below are unchecked and rely on controlKind agreeing with the widget's real class;
    // a new kind has to be added here, in toScreen and in toRecord.
    switch (controlKind(w)) {
    case ControlKind::TextEdit:
        static_cast<QLineEdit *>(w)->clear();
        break;
    case ControlKind::Memo:
        static_cast<QPlainTextEdit *>(w)->clear();
        break;
    case ControlKind::RichEdit:
        static_cast<QTextEdit *>(w)->clear();
        break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        auto *button = static_cast<QAbstractButton *>(w);
        // Radio buttons of one group would refuse to be all unchecked.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(exclusive);
        break;
    }
    case ControlKind::CurrencyEdit:
        static_cast<QDoubleSpinBox *>(w)->setValue(0.0);
        // Without this, a later save could match the new number against the amount of the record
        // shown before.
        w->setProperty(loadedNumberProperty, QVariant());
        break;
    case ControlKind::SpinEdit:
        static_cast<QSpinBox *>(w)->setValue(0);
        break;
    case ControlKind::DateEdit:
    case ControlKind::DateTimeEdit:
        clearDateBox(static_cast<QDateTimeEdit *>(w));
        break;
    case ControlKind::TimeEdit: {
        auto *box = static_cast<QTimeEdit *>(w);
        box->setTime(box->minimumTime());
        break;
    }
    case ControlKind::ComboBox: {
        auto *combo = static_cast<QComboBox *>(w);
        // Dropping the index is not enough for an editable combo, which may hold typed text that
        // belongs to no item. The items themselves stay.
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->clearEditText();
        break;
    }
    case ControlKind::ListBox:
        // This removes the items too, not just the selection, so the list must be filled again
        // before a loaded value can be found in it.
        static_cast<QListWidget *>(w)->clear();
        break;
    case ControlKind::Image:
        showImageBytes(static_cast<QLabel *>(w), {});
        break;
    case ControlKind::None:
        break;
    }
}

void setDateBox(QDateTimeEdit *box, const QVariant &value, bool withTime)
{
    // Stays invalid unless one of the branches below yields a real date, and an invalid one blanks
    // the box. Null, an empty text and an unreadable text all end that way.
    QDateTime when;
    if (value.typeId() == QMetaType::QDateTime)
        when = value.toDateTime();
    else if (value.typeId() == QMetaType::QDate)
        when = QDateTime(value.toDate(), QTime(0, 0));
    else if (!value.isNull() && value.isValid()) {
        // A date kept as text: shown when it reads as one, otherwise the box stays blank.
        try {
            const QVariant read = fieldValueFromText(withTime ? QMetaType::QDateTime : QMetaType::QDate, value.toString());
            // A text read as a plain date is given midnight, so both forms continue as a
            // QDateTime.
            when = read.typeId() == QMetaType::QDateTime ? read.toDateTime() : QDateTime(read.toDate(), QTime(0, 0));
        } catch (const util::ConversionError &) {
        }
    }
    if (!when.isValid()) {
        clearDateBox(box);
        return;
    }
    if (withTime)
        box->setDateTime(when);
    else
        box->setDate(when.date());
}

void toScreen(QWidget *w, const QVariant &value)
{
    const QString text = fieldText(value);
    switch (controlKind(w)) {
    case ControlKind::TextEdit:
        static_cast<QLineEdit *>(w)->setText(text);
        break;
    case ControlKind::Memo:
        static_cast<QPlainTextEdit *>(w)->setPlainText(text);
        break;
    case ControlKind::RichEdit: {
        auto *edit = static_cast<QTextEdit *>(w);
        // Markup is parsed only when the text looks like it, so a plain note such as "a < b" is
        // shown as typed.
        if (edit->acceptRichText() && Qt::mightBeRichText(text))
            edit->setHtml(text);
        else
            edit->setPlainText(text);
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        auto *button = static_cast<QAbstractButton *>(w);
        const bool on = fieldIsTrue(value);
        const bool exclusive = button->autoExclusive();
        // An exclusive group refuses to uncheck its checked button, so the rule is lifted for that
        // case only. When checking, it stays on and the other buttons of the group go off.
        if (!on)
            button->setAutoExclusive(false);
        button->setChecked(on);
        button->setAutoExclusive(exclusive);
        break;
    }
    case ControlKind::CurrencyEdit: {
        auto *box = static_cast<QDoubleSpinBox *>(w);
        const util::Money amount = storedMoney(value);
        // The box must not clip a stored amount to its own limits and then save the clipped one.
        widenRange(box, amount.toDouble());
        box->setValue(amount.toDouble());
        // setValue rounds to the decimals of the box, so the unrounded amount is remembered beside
        // it for toRecord.
        w->setProperty(loadedNumberProperty, QVariant::fromValue(amount));
        break;
    }
    case ControlKind::SpinEdit: {
        auto *box = static_cast<QSpinBox *>(w);
        // A fraction is rounded to the nearest whole number, so 7.6 shows as 8.
        const int number = int(std::lround(storedNumber(value)));
        widenRange(box, number);
        box->setValue(number);
        break;
    }
    case ControlKind::DateEdit:
        setDateBox(static_cast<QDateTimeEdit *>(w), value, false);
        break;
    case ControlKind::DateTimeEdit:
        setDateBox(static_cast<QDateTimeEdit *>(w), value, true);
        break;
    case ControlKind::TimeEdit: {
        auto *box = static_cast<QTimeEdit *>(w);
        QTime time;
        if (value.typeId() == QMetaType::QTime)
            time = value.toTime();
        else if (value.typeId() == QMetaType::QDateTime)
            time = value.toDateTime().time();
        else if (!text.isEmpty()) {
            try {
                time = fieldValueFromText(QMetaType::QTime, text).toTime();
            } catch (const util::ConversionError &) {
            }
        }
        // A time box has no blank state here; null and unreadable values show as its minimum time.
        box->setTime(time.isValid() ? time : box->minimumTime());
        break;
    }
    case ControlKind::ComboBox: {
        auto *combo = static_cast<QComboBox *>(w);
        if (controlTag(w) == textTag) {
            // The match is exact, case included, and a text not in the list selects nothing. The
            // edit text is set afterwards because changing the index replaces it.
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
            if (combo->isEditable())
                combo->setEditText(text);
        } else {
            const std::optional<int> id = storedId(value);
            int found = -1;
            // The first match wins: with ids 3, 7, 7 a stored 7 selects index 1. Null and negative
            // ids never enter the loop; otherwise a stored -1 would match items that have no id,
            // since itemId gives -1 for them.
            for (int i = 0; id && *id > -1 && i < combo->count() && found < 0; ++i) {
                if (itemId(combo->itemData(i)) == *id)
                    found = i;
            }
            combo->setCurrentIndex(found);
        }
        break;
    }
    case ControlKind::ListBox: {
        auto *list = static_cast<QListWidget *>(w);
        int found = -1;
        if (controlTag(w) == textTag) {
            for (int i = 0; i < list->count() && found < 0; ++i) {
                if (list->item(i)->text() == text)
                    found = i;
            }
        } else {
            const std::optional<int> id = storedId(value);
            for (int i = 0; id && *id > -1 && i < list->count() && found < 0; ++i) {
                if (itemId(list->item(i)->data(Qt::UserRole)) == *id)
                    found = i;
            }
        }
        // Row -1 leaves no current item, and toRecord then leaves the field alone.
        list->setCurrentRow(found);
        break;
    }
    case ControlKind::Image:
        showImageBytes(static_cast<QLabel *>(w), value.isNull() ? QByteArray() : value.toByteArray());
        break;
    case ControlKind::None:
        break;
    }
}

// Kinds that go back into an edited row whether or not the user touched them.
bool alwaysWritten(ControlKind kind)
{
    // Writing an untouched currency box does no harm to hidden decimals, because toRecord puts the
    // loaded amount back. A list without a current item is still skipped there.
    switch (kind) {
    case ControlKind::CurrencyEdit:
    case ControlKind::RadioButton:
    case ControlKind::DateTimeEdit:
    case ControlKind::ListBox:
    case ControlKind::Image:
        return true;
    default:
        return false;
    }
}

QVariant dateBoxValue(const QDateTimeEdit *box, QMetaType::Type type, bool withTime)
{
    // An empty box is null for every field type, so this comes before the type is looked at.
    if (dateBoxIsEmpty(box))
        return QVariant();
    switch (type) {
    case QMetaType::QDate:
        return box->date();
    case QMetaType::QDateTime:
        // A box that shows only a date saves midnight, whatever time it carries inside.
        return withTime ? box->dateTime() : QDateTime(box->date(), QTime(0, 0));
    default:
        // For a field of another type the shown text is converted, so a text field receives the
        // date as the box displays it.
        return fieldValueFromText(type, box->text());
    }
}

// Converts one control's content to the field's type and sets it in the row. A text the field
// cannot take throws ConversionError out of the whole transfer, and fields set before it keep
// their new values in the row being edited.
void toRecord(QWidget *w, const datastore::FieldInfo &field, Dataset &ds)
{
    const QString &name = field.name;
    switch (controlKind(w)) {
    case ControlKind::TextEdit:
        ds.setValue(name, fieldValueFromText(field.type, static_cast<QLineEdit *>(w)->text()));
        break;
    case ControlKind::Memo:
        ds.setValue(name, fieldValueFromText(field.type, static_cast<QPlainTextEdit *>(w)->toPlainText()));
        break;
    case ControlKind::RichEdit: {
        auto *edit = static_cast<QTextEdit *>(w);
        ds.setValue(name, fieldValueFromText(field.type, edit->acceptRichText() ? edit->toHtml() : edit->toPlainText()));
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
        const bool on = static_cast<QAbstractButton *>(w)->isChecked();
        // Flags are stored as -1 and 0. Going through text lets the field type decide the form: a
        // whole-number field gets the number -1, a text field gets "-1", and fieldIsTrue reads
        // both as true.
        ds.setValue(name, fieldValueFromText(field.type, on ? QStringLiteral("-1") : QStringLiteral("0")));
        break;
    }
    case ControlKind::CurrencyEdit: {
        auto *box = static_cast<QDoubleSpinBox *>(w);
        // The box holds its value rounded to the decimals it shows; read through its 15 digits that
        // is the shown number exactly.
        util::Money amount = util::Money::fromDouble(box->value());
        // The box shows a few decimals only; an amount it still shows as loaded is saved with every
        // decimal it was stored with, not rounded to the box's.
        const QVariant loaded = w->property(loadedNumberProperty);
        // After a reset there is no loaded amount, and the number in the box is saved as it
        // stands.
        if (loaded.isValid()) {
            const util::Money stored = loaded.value<util::Money>();
            // A stored 12.346 shows as 12.35 with two decimals; rounded to two places it equals
            // the box, so 12.346 is saved. If the user types 12.40 the two differ and 12.40 is
            // saved.
            if (stored.rounded(box->decimals()) == amount)
                amount = stored;
        }
        ds.setValue(name, fieldValueFromMoney(field.type, amount));
        break;
    }
    case ControlKind::SpinEdit:
        ds.setValue(name, fieldValueFromNumber(field.type, static_cast<QSpinBox *>(w)->value()));
        break;
    case ControlKind::DateEdit:
        ds.setValue(name, dateBoxValue(static_cast<QDateTimeEdit *>(w), field.type, false));
        break;
    case ControlKind::DateTimeEdit:
        ds.setValue(name, dateBoxValue(static_cast<QDateTimeEdit *>(w), field.type, true));
        break;
    case ControlKind::TimeEdit: {
        auto *box = static_cast<QTimeEdit *>(w);
        // Only a time field takes the value directly; for any other type the displayed text is
        // converted.
        if (field.type == QMetaType::QTime)
            ds.setValue(name, box->time());
        else
            ds.setValue(name, fieldValueFromText(field.type, box->text()));
        break;
    }
    case ControlKind::ComboBox: {
        auto *combo = static_cast<QComboBox *>(w);
        // The text form also saves what was typed into an editable combo. The id form writes only
        // when an item is selected, so without one the field keeps its value.
        if (controlTag(w) == textTag) {
            ds.setValue(name, fieldValueFromText(field.type, combo->currentText()));
        } else if (combo->currentIndex() >= 0) {
            ds.setValue(name, fieldValueFromNumber(field.type, itemId(combo->currentData())));
        }
        break;
    }
    case ControlKind::ListBox: {
        auto *list = static_cast<QListWidget *>(w);
        const QListWidgetItem *item = list->currentItem();
        if (!item)
            break;
        if (controlTag(w) == textTag)
            ds.setValue(name, fieldValueFromText(field.type, item->text()));
        else
            ds.setValue(name, fieldValueFromNumber(field.type, itemId(item->data(Qt::UserRole))));
        break;
    }
    case ControlKind::Image: {
        const QByteArray bytes = imageBytes(static_cast<QLabel *>(w));
        // No picture is stored as null, not as a value of zero length.
        ds.setValue(name, bytes.isEmpty() ? QVariant() : QVariant(bytes));
        break;
    }
    case ControlKind::None:
        break;
    }
}

} // namespace

void FieldValueReset(QWidget *aForm)
{
    trackUserChanges(aForm);
    for (QWidget *w : boundControls(aForm)) {
        if (!takesPart(w))
            continue;
        resetControl(w);
        // Cleared after the control is emptied, so that the reset itself does not count as a
        // change by the user.
        setUserChanged(w, false);
    }
}

void FieldValueToScreenTransfer(QWidget *aForm, Dataset &mQ)
{
    trackUserChanges(aForm);
    for (QWidget *w : boundControls(aForm)) {
        if (!takesPart(w))
            continue;
        const datastore::FieldInfo &field = requireField(mQ, w->objectName());
        toScreen(w, mQ.value(field.name));
        // Comes after toScreen for the same reason as in FieldValueReset: from here on, a set mark
        // means an edit made since loading.
        setUserChanged(w, false);
    }
}

void ScreenToFieldValueTransfer(QWidget *aForm, Dataset &mQ)
{
    // Amounts go into the row as Money; the database layer writes them through their text form,
    // which needs the conversions registered.
    util::registerFixedPointTypes();
    // Checked before the first control is read, so a call in the wrong state changes no field.
    if (!mQ.isEditing())
        throw datastore::UsageError("ScreenToFieldValueTransfer: dataset " + mQ.name().toStdString() +
                                    " is not in insert or edit state");
    trackUserChanges(aForm);
    // A new row takes every control that takes part, touched or not, so values preset on the form
    // reach it.
    const bool inserting = mQ.state() == Dataset::State::Insert;
    for (QWidget *w : boundControls(aForm)) {
        if (!takesPart(w))
            continue;
        const datastore::FieldInfo &field = requireField(mQ, w->objectName());
        const ControlKind kind = controlKind(w);
        // In an edited row an untouched text box is left out, so its field is not rebuilt from
        // display text, which may hold less than the stored value.
        if (!inserting && !alwaysWritten(kind) && !isUserChanged(w))
            continue;
        toRecord(w, field, mQ);
    }
}

} // namespace zelvio::ui
