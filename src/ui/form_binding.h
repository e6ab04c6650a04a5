#pragma once

class QWidget;

namespace zelvio::datastore {
class Dataset;
}

namespace zelvio::ui {

// Moving values between a record window's edit controls and the current row of a dataset. A control
// takes part when its "tag" property is above 9 and its objectName is the name of a field; which Qt
// classes count and how each behaves is listed in bound_control.h. Controls are visited in the
// window's child order, each once.
//
// Choice controls store by tag: 10 the shown text, 11 the integer id kept as the item's data
// (Qt::UserRole for list items, the item data for combo boxes).
//
// A bound control whose field the dataset lacks is a design error of the window: datastore::UsageError
// is thrown at that control, the controls before it already done.

// Empties every bound control (list boxes lose all their items).
void FieldValueReset(QWidget *aForm);

// Fills every bound control from the dataset's current row and marks them all unchanged.
void FieldValueToScreenTransfer(QWidget *aForm, datastore::Dataset &mQ);

// Writes the bound controls into the current row, which the caller has put into insert or edit mode
// and saves afterwards. When inserting, every control is written. When editing, text, memo, rich,
// spin, date and time edits, check boxes and choice controls are written only if the user changed
// them, so untouched fields keep their stored values exactly; currency edits, radio buttons,
// date-time edits, list boxes and images are always written. A text a field cannot take throws
// util::ConversionError.
void ScreenToFieldValueTransfer(QWidget *aForm, datastore::Dataset &mQ);

} // namespace zelvio::ui
