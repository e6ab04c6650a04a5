/*
 * Creates a push button as a child of `parent`, which then owns and deletes it.
 */
#include "ui/push_button.h"

#include <QPushButton>

namespace zelvio::ui {

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace zelvio::ui
