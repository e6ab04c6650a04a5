/*
 * Hands out one shared format object, built on first use, and makes Turkish Qt's default locale.
 */
#include "util/regional_format.h"

#include <QLocale>

namespace zelvio::util {

const RegionalFormat &RegionalFormat::program()
{
    static const RegionalFormat format;
    return format;
}

void applyRegionalFormat()
{
    QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    turkish.setNumberOptions(QLocale::DefaultNumberOptions);
    QLocale::setDefault(turkish);
}

} // namespace zelvio::util
