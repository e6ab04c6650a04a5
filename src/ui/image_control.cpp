/*
 * Stores a picture's source bytes on the label beside the cache key of the pixmap it shows, so
 * reading back can tell whether that pixmap was replaced.
 */
#include "ui/image_control.h"

#include <QBuffer>
#include <QLabel>
#include <QPixmap>

namespace zelvio::ui {

namespace {

const char *const bytesProperty = "imageBytes";
const char *const keyProperty = "imageKey";

qint64 shownKey(const QLabel *label)
{
    const QPixmap p = label->pixmap();
    // Bytes that could not be drawn store key 0, which still matches the empty label, so they are
    // returned.
    return p.isNull() ? 0 : p.cacheKey();
}

} // namespace

void showImageBytes(QLabel *label, const QByteArray &jpeg)
{
    if (!label)
        return;
    QPixmap picture;
    if (!jpeg.isEmpty())
        picture.loadFromData(jpeg, "JPEG");
    if (picture.isNull())
        label->clear();
    else
        label->setPixmap(picture);
    label->setProperty(bytesProperty, jpeg);
    // Must follow the label update above, or the key would belong to the previous picture.
    label->setProperty(keyProperty, shownKey(label));
}

QByteArray imageBytes(const QLabel *label)
{
    if (!label)
        return {};
    const QVariant key = label->property(keyProperty);
    if (key.isValid() && key.toLongLong() == shownKey(label))
        return label->property(bytesProperty).toByteArray();
    const QPixmap p = label->pixmap();
    if (p.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    p.save(&buffer, "JPEG");
    return bytes;
}

} // namespace zelvio::ui
