#include "settings/settings_values.h"

namespace zelvio::settings {

QString resolveReceiptPrinter(const QString &saved, const QStringList &installed, const QString &systemDefault)
{
    if (!saved.isEmpty() && installed.contains(saved))
        return saved;
    return systemDefault;
}

} // namespace zelvio::settings
