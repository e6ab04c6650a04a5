#pragma once

#include "app/program_commands.h"

class QWidget;

namespace zelvio::session {
class AppContext;
}

namespace zelvio::app {

// The commands that run work instead of opening a window: the three scale exports under "Teraziler",
// "Yedekle" and "Yedekten Dön". Each runs inside the command boundary of the registry.
void addMaintenanceActions(ProgramActions &actions, session::AppContext &context, QWidget &mainWindow);

// The automatic backup at "İŞ SONU": only a failure is told, and the program closes either way.
void backupAtEndOfDay(session::AppContext &context, QWidget &mainWindow);

} // namespace zelvio::app
