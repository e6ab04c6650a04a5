#pragma once

#include <QString>

class QWidget;

namespace zelvio::ui {

// The kinds of edit control that take part in form binding, decided by the exact Qt class name
// (a subclass is a different control and is left alone):
//   QLineEdit          text edit; with an input mask the mask edit; with a trailing action the
//                      button edit (all three behave alike)
//   QPlainTextEdit     memo              QTextEdit        rich edit (HTML when it accepts rich text)
//   QCheckBox, QRadioButton              QDoubleSpinBox   currency edit
//   QSpinBox           spin edit         QDateEdit, QDateTimeEdit, QTimeEdit
//   QComboBox          combo and lookup combo box
//   QListWidget        list box          QLabel           image (a JPEG picture)
enum class ControlKind {
    None,
    TextEdit,
    Memo,
    RichEdit,
    CheckBox,
    RadioButton,
    CurrencyEdit,
    SpinEdit,
    DateEdit,
    DateTimeEdit,
    TimeEdit,
    ComboBox,
    ListBox,
    Image,
};

ControlKind controlKind(const QWidget *widget);

// A control takes part when its dynamic property "tag" is above 9; its objectName is its field.
bool isBound(const QWidget *widget);
int controlTag(const QWidget *widget);

// "Changed by the user since it was filled": set by the control's own user-edit signals once
// tracking is on, cleared when the control is filled or emptied by the binding.
bool isUserChanged(const QWidget *widget);
void setUserChanged(QWidget *widget, bool changed);

// Starts tracking user edits on every bound control under `form` (idempotent; the binding calls it).
void trackUserChanges(QWidget *form);

} // namespace zelvio::ui
