/*
 * Shows blocking message, question, text-entry and file boxes and gives the focus back when they
 * close. Messages and questions go through run(), which builds the box, optionally arms a timer
 * and returns the pressed button's code; ask() reduces that code to a bool. inputText() and the
 * two file methods use their own dialogs but follow the same path: note the active window, block
 * until the dialog ends, then raise and activate that window.
 */
#include "platform/qt_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

namespace zelvio::platform {

namespace {

// button() returns null for a standard button the box does not have, so the same function serves
// both the OK-only and the Yes/No boxes.
void setTurkishTexts(QMessageBox &box)
{
    if (QAbstractButton *b = box.button(QMessageBox::Ok))
        b->setText(QStringLiteral("Tamam"));
    if (QAbstractButton *b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("Evet"));
    if (QAbstractButton *b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("Hayır"));
}

// Shows the box modally over the active window and gives that window the focus back afterwards:
// the cashier keeps scanning into the same field without touching the mouse.
int run(QMessageBox::Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton, int closeAfterMs = 0)
{
    // Null when no window of the program is active; the box then opens without a parent and the
    // focus step at the end is skipped.
    QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox box(icon, caption, text, buttons, owner);
    box.setWindowModality(Qt::ApplicationModal);
    // Set before exec(), because changing window flags hides a widget that is already on screen.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Enter presses this button, so for a question it decides what a hasty key press answers.
    box.setDefaultButton(defaultButton);
    // Escape and the close button mean the cautious answer.
    box.setEscapeButton(buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
    setTurkishTexts(box);

    QTimer closer;
    if (closeAfterMs > 0) {
        closer.setSingleShot(true);
        closer.setInterval(closeAfterMs);
        // Ends exec() with the same code as a click on OK, so a caller of run() cannot tell a
        // time-out from a confirmation.
        QObject::connect(&closer, &QTimer::timeout, &box, [&box] { box.done(QMessageBox::Ok); });
        closer.start();
    }

    // Runs a nested event loop, which is what lets the closer timer fire while this call blocks.
    const int result = box.exec();
    if (owner) {
        owner->raise();
        owner->activateWindow();
    }
    return result;
}

// True only for Yes. Escape and the close button come back from run() as No, even when Yes is the
// default button.
bool ask(const QString &text, QMessageBox::StandardButton defaultButton)
{
    return run(QMessageBox::Question, QtPrompter::caption(), text, QMessageBox::Yes | QMessageBox::No, defaultButton)
        == QMessageBox::Yes;
}

} // namespace

QString QtPrompter::caption()
{
    return QStringLiteral("Dikkat!");
}

QString QtPrompter::timedCaption()
{
    return QStringLiteral("Dikkat");
}

void QtPrompter::errorMessage(const QString &text)
{
    run(QMessageBox::Critical, caption(), text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompter::normalMessage(const QString &text)
{
    run(QMessageBox::Information, caption(), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompter::question(const QString &text) { return ask(text, QMessageBox::Yes); }

bool QtPrompter::questionDefaultNo(const QString &text) { return ask(text, QMessageBox::No); }

void QtPrompter::timedMessage(const QString &text, int milliseconds)
{
    // A non-positive time would close nothing; such a box waits for OK like any other.
    run(QMessageBox::Information, timedCaption(), text, QMessageBox::Ok, QMessageBox::Ok, milliseconds);
}

// Cancelling gives nullopt, while confirming an empty field gives an empty string; callers must
// keep the two apart.
std::optional<QString> QtPrompter::inputText(const QString &caption, const QString &prompt, const QString &value)
{
    QPointer<QWidget> owner = QApplication::activeWindow();
    QInputDialog box(owner);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(value);
    box.setOkButtonText(QStringLiteral("Tamam"));
    box.setCancelButtonText(QStringLiteral("İptal"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    const bool confirmed = box.exec() == QDialog::Accepted;
    if (owner) {
        owner->raise();
        owner->activateWindow();
    }
    if (!confirmed)
        return std::nullopt;
    return box.textValue();
}

// A cancelled dialog returns a null string, so test the path for emptiness before using it.
QString QtPrompter::openFileName(const QString &caption, const QString &filter)
{
    QPointer<QWidget> owner = QApplication::activeWindow();
    const QString path = QFileDialog::getOpenFileName(owner, caption, QString(), filter);
    if (owner) {
        owner->raise();
        owner->activateWindow();
    }
    return path;
}

// Returns an empty path on cancel, like openFileName(). The suggested name goes in as Qt's
// starting path, so it may also carry a folder.
QString QtPrompter::saveFileName(const QString &caption, const QString &filter, const QString &suggestedName)
{
    QPointer<QWidget> owner = QApplication::activeWindow();
    // The box asks before replacing an existing file, so callers may simply write.
    const QString path = QFileDialog::getSaveFileName(owner, caption, suggestedName, filter);
    if (owner) {
        owner->raise();
        owner->activateWindow();
    }
    return path;
}

} // namespace zelvio::platform
