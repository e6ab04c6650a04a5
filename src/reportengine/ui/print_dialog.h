#pragma once

#include "reportengine/report_output.h"

class QWidget;

namespace zelvio::reportengine::ui {

// Qt's print dialog as the report's print-dialog hook: printer, copies and pages chosen there.
PrintDialogHook qtPrintDialog(QWidget *parent);

} // namespace zelvio::reportengine::ui
