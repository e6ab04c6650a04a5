#pragma once

#include <QByteArray>

class QLabel;

namespace zelvio::ui {

// A QLabel used as a picture box for a blob field. The label remembers the bytes it was filled
// with, so a picture saved back unchanged keeps its exact bytes instead of being encoded again.

// Shows `jpeg` (a JPEG picture); empty bytes empty the picture. Bytes that are no JPEG show
// nothing but are still kept, so saving the record does not wipe a picture the label cannot draw.
void showImageBytes(QLabel *label, const QByteArray &jpeg);

// The bytes of the shown picture: the remembered bytes while the label shows what it was filled
// with; a picture set on the label since then is encoded as JPEG; an empty picture gives empty bytes.
QByteArray imageBytes(const QLabel *label);

} // namespace zelvio::ui
