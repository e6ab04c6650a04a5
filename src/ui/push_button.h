#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace zelvio::ui {

// A window's button, named so tests and the permission table find it. It is never auto-default: a
// dialog takes its first auto-default button as the default when shown, and Enter in any box would
// then press it. A window that wants a default button says so itself.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption);

} // namespace zelvio::ui
