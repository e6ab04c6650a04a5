#pragma once

#include <QString>
#include <functional>

namespace zelvio::app {

class TKavrena_Form;

// The permission test of the logged-in user: a path such as "TANIMLAR\KDV TANIMLARI" in, the node's
// check state out; exactly 1 means "denied".
using PermissionTest = std::function<int(const QString &path)>;

// Disables each toolbar button and menu item of the counter whose path the user is denied. Applied
// once after login; nothing re-enables a control while the program runs.
void applyMainWindowPermissions(TKavrena_Form &form, const PermissionTest &test);

} // namespace zelvio::app
