/*
 * Works out the names, sizes and positions of the quick-sale keys from its arguments alone,
 * keeping no state between calls.
 */
#include "counter/quick_sale_layout.h"

#include <algorithm>

namespace zelvio::counter {

int quickKeySize(const QString &setting, int fallback)
{
    bool ok = false;
    const int value = setting.trimmed().toInt(&ok);
    // A key of no width cannot be pressed; such a setting is as good as none.
    return ok && value > 0 ? value : fallback;
}

QString quickKeyName(int productId)
{
    return QStringLiteral("_x") + QString::number(productId) + QStringLiteral("HizliSatTus");
}

QSize quickKeyPictureSize(QSize picture, QSize key)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const int w = std::min(key.width(), picture.width());
    const int h = std::min(key.height(), picture.height());
    if (picture.width() > picture.height())
        return {w, int(qint64(picture.height()) * w / picture.width())};
    // Square pictures come here too: 300 × 300 on a 112 × 75 key is 75 × 75. The 64-bit product
    // keeps large sides from overflowing int.
    return {int(qint64(picture.width()) * h / picture.height()), h};
}

QList<QPoint> quickKeyPositions(int count, int boxWidth, QSize key, int left)
{
    QList<QPoint> out;
    int x = left + 1;
    int y = 5;
    for (int i = 0; i < count; ++i) {
        out.append(QPoint(x, y + 1));
        x += key.width() + 2;
        // Here x is already the next key's. With 112 × 75 keys, a box of 360 and left 0, keys sit
        // at 1, 115 and 229; 343 would pass 360 - 112 = 248, so a new row starts 79 lower.
        if (boxWidth - key.width() < x) {
            y += key.height() + 4;
            x = left + 1;
        }
    }
    return out;
}

} // namespace zelvio::counter
