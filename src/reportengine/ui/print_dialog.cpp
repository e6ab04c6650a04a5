/*
 * Wraps a modal print dialog in a callable that returns true when the user accepts.
 */
#include "reportengine/ui/print_dialog.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace zelvio::reportengine::ui {

PrintDialogHook qtPrintDialog(QWidget *parent)
{
    // QPointer turns null if the parent is destroyed before the hook runs, so no dangling pointer
    // is used.
    QPointer<QWidget> owner(parent);
    return [owner](QPrinter &printer) {
        QPrintDialog dialog(&printer, owner.data());
        dialog.setWindowTitle(QStringLiteral("Yazdır"));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        return dialog.exec() == QDialog::Accepted;
    };
}

} // namespace zelvio::reportengine::ui
