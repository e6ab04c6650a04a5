/*
 * Forwards each path request to QFileDialog's static functions, which block until the user
 * answers; nothing is checked or changed here, so adding a file extension is up to the caller.
 */
#include "reportengine/ui/file_chooser.h"

#include <QFileDialog>

namespace zelvio::reportengine::ui {

QString QtFileChooser::openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtFileChooser::saveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

} // namespace zelvio::reportengine::ui
