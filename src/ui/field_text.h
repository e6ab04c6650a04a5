#pragma once

#include "util/fixed_point.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace zelvio::ui {

// A field value as an edit box shows it: numbers (exact amounts too) in general form with ","
// ("1234,5"), dates
// "dd.MM.yyyy", date-times "dd.MM.yyyy hh:mm:ss", times "hh:mm:ss"; null is an empty text.
QString fieldText(const QVariant &value);

// A text typed into a box as a value for a field of `type`. Texts go to text fields unchanged; for
// any other field an empty text is null, and a text the field cannot take throws
// util::ConversionError (the record is then not saved). A Money, Quantity or Rate field gets its
// own exact value.
QVariant fieldValueFromText(QMetaType::Type type, const QString &text);

// A number for a field of `type`: whole-number fields get it rounded, text fields its general form.
QVariant fieldValueFromNumber(QMetaType::Type type, double value);

// An exact amount for a field of `type`: whole-number fields get it rounded, text fields its general
// form, a Quantity or Rate field that type; any other number field (double or DECIMAL) gets the
// Money value itself, so no place is lost on the way to the database.
QVariant fieldValueFromMoney(QMetaType::Type type, util::Money value);

// Truth of a stored flag: "-1" or any other non-zero number, or a "true"-like word; null is false.
bool fieldIsTrue(const QVariant &value);

} // namespace zelvio::ui
