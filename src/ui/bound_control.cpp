/*
 * Classifies form controls and remembers on the control itself whether the user has edited it. The
 * mark is a dynamic property; plain and rich text edits also use their document's modified flag.
 * trackUserChanges connects the signals of the bound controls, user edits then run through markOn
 * into setUserChanged, and isUserChanged reads the result. Spin and date boxes go through an event
 * filter instead, because their value signals do not tell typing from code.
 */
#include "ui/bound_control.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

namespace zelvio::ui {

namespace {

const char *const tagProperty = "tag";
const char *const changedProperty = "userChanged";
const char *const trackedProperty = "userChangeTracked";

// Spin and date boxes report every new value alike, whether typed, stepped or set by code. Their
// value counts as the user's when it changes while the box is handling a key, wheel or mouse press.
class UserInputWatcher : public QObject {
public:
    // The box is the parent, so the watcher is deleted with it and m_box stays valid for as long
    // as it is used.
    explicit UserInputWatcher(QWidget *box) : QObject(box), m_box(box) { box->installEventFilter(this); }

    void valueChanged()
    {
        if (m_userInput)
            setUserChanged(m_box, true);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box) {
            switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::Wheel:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                m_userInput = true;
                break;
            default:
                // Other events, a key release or a repaint for instance, end the user's turn, so a
                // value that code sets later is not taken for an edit.
                m_userInput = false;
                break;
            }
        }
        // The filter just looks on. The box handles the event after this returns, so m_userInput
        // is already set when its value changes.
        return false;
    }

private:
    QWidget *m_box;
    bool m_userInput = false;
};

void markOn(QWidget *widget) { setUserChanged(widget, true); }

} // namespace

ControlKind controlKind(const QWidget *widget)
{
    if (!widget)
        return ControlKind::None;
    static const struct {
        const char *className;
        ControlKind kind;
    } kinds[] = {
        {"QLineEdit", ControlKind::TextEdit},       {"QPlainTextEdit", ControlKind::Memo},
        {"QTextEdit", ControlKind::RichEdit},       {"QCheckBox", ControlKind::CheckBox},
        {"QRadioButton", ControlKind::RadioButton}, {"QDoubleSpinBox", ControlKind::CurrencyEdit},
        {"QSpinBox", ControlKind::SpinEdit},        {"QDateEdit", ControlKind::DateEdit},
        {"QDateTimeEdit", ControlKind::DateTimeEdit}, {"QTimeEdit", ControlKind::TimeEdit},
        {"QComboBox", ControlKind::ComboBox},       {"QListWidget", ControlKind::ListBox},
        {"QLabel", ControlKind::Image},
    };
    // className() gives the nearest class declared with Q_OBJECT: a QLineEdit subclass with the
    // macro gets None, one without it still counts as TextEdit.
    const QLatin1String name(widget->metaObject()->className());
    for (const auto &k : kinds) {
        if (name == QLatin1String(k.className))
            return k.kind;
    }
    return ControlKind::None;
}

int controlTag(const QWidget *widget)
{
    bool ok = false;
    const int tag = widget ? widget->property(tagProperty).toInt(&ok) : 0;
    // A missing tag, or one that does not convert, reads as 0 and so as not bound; a tag stored as
    // the text "12" gives 12.
    return ok ? tag : 0;
}

bool isBound(const QWidget *widget) { return controlTag(widget) > 9; }

bool isUserChanged(const QWidget *widget)
{
    if (!widget)
        return false;
    if (widget->property(changedProperty).toBool())
        return true;
    // Text documents keep their own modification flag, set by typing and pasting alike.
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->document()->isModified();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return rich->document()->isModified();
    return false;
}

void setUserChanged(QWidget *widget, bool changed)
{
    if (!widget)
        return;
    widget->setProperty(changedProperty, changed);
    // Marking needs the property alone, but clearing must reset the document's flag too, or
    // isUserChanged would go on returning true for a memo.
    if (!changed) {
        if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            plain->document()->setModified(false);
        else if (auto *rich = qobject_cast<QTextEdit *>(widget))
            rich->document()->setModified(false);
    }
}

void trackUserChanges(QWidget *form)
{
    if (!form)
        return;
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // A repeated call must not connect a control twice, yet it still picks up controls added
        // or tagged since the last one.
        if (!isBound(w) || w->property(trackedProperty).toBool())
            continue;
        w->setProperty(trackedProperty, true);
        switch (controlKind(w)) {
        case ControlKind::TextEdit:
            // textEdited stays quiet on setText, so filling the box from code leaves the mark
            // alone. The cast relies on controlKind matching the class name.
            QObject::connect(static_cast<QLineEdit *>(w), &QLineEdit::textEdited, w, [w] { markOn(w); });
            break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            // clicked, unlike toggled, is not raised by setChecked.
            QObject::connect(static_cast<QAbstractButton *>(w), &QAbstractButton::clicked, w, [w] { markOn(w); });
            break;
        case ControlKind::ComboBox: {
            auto *combo = static_cast<QComboBox *>(w);
            // activated reports the user's choice, even of the same entry again, and not
            // setCurrentIndex. Typing in an editable combo needs the line edit's signal as well.
            QObject::connect(combo, &QComboBox::activated, w, [w] { markOn(w); });
            if (combo->lineEdit())
                QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, w, [w] { markOn(w); });
            break;
        }
        case ControlKind::SpinEdit:
        case ControlKind::CurrencyEdit:
        case ControlKind::DateEdit:
        case ControlKind::DateTimeEdit:
        case ControlKind::TimeEdit: {
            auto *watcher = new UserInputWatcher(w);
            // QDateEdit and QTimeEdit derive from QDateTimeEdit, so the last branch serves the
            // three date and time kinds.
            if (auto *spin = qobject_cast<QSpinBox *>(w))
                QObject::connect(spin, &QSpinBox::valueChanged, watcher, [watcher] { watcher->valueChanged(); });
            else if (auto *dspin = qobject_cast<QDoubleSpinBox *>(w))
                QObject::connect(dspin, &QDoubleSpinBox::valueChanged, watcher, [watcher] { watcher->valueChanged(); });
            else if (auto *date = qobject_cast<QDateTimeEdit *>(w))
                QObject::connect(date, &QDateTimeEdit::dateTimeChanged, watcher, [watcher] { watcher->valueChanged(); });
            // Text pasted through the box's own context menu.
            if (auto *edit = w->findChild<QLineEdit *>())
                QObject::connect(edit, &QLineEdit::textEdited, w, [w] { markOn(w); });
            break;
        }
        default:
            // Memos carry their own flag; list boxes and images are written back whatever happened.
            break;
        }
    }
}

} // namespace zelvio::ui
