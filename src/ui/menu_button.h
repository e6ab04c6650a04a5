#pragma once

class QToolButton;

namespace zelvio::ui {

// A tool button that drops down a menu stays drawn as hovered after the menu closes with the mouse
// elsewhere: the open menu takes the mouse, so the button never hears that the pointer left it, and
// the toolbar's "RAPORLAR" looked pressed until the pointer crossed it again. Once the button's menu
// has closed, this tells the button the pointer has gone when it is no longer over it. Call after
// the menu is set.
void forgetHoverWhenMenuCloses(QToolButton &button);

} // namespace zelvio::ui
