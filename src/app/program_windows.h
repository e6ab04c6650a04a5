#pragma once

#include <QStringList>

namespace zelvio::platform {
class LoginNameStore;
}
namespace zelvio::session {
class AppContext;
}

namespace zelvio::app {

class TKavrena_Form;
class WindowRegistry;

// The program's windows after the main window, in the program's order. Those not in this version
// are listed without a factory. Every window belongs to the main window.
void addProgramWindows(WindowRegistry &windows, session::AppContext &context, TKavrena_Form &main,
                       platform::LoginNameStore &loginNames);

// The windows the start-up needs from the first moment (login, permissions, settings with its
// ports, the counter's own dialogs); the shell creates them at once, in the program's order. The
// others are created when first opened.
QStringList startupWindows();

} // namespace zelvio::app
