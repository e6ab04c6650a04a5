#pragma once

#include "counter/basket_line.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zelvio::counter {

// The held basket's lines on disk ("sakla.sepet" in the program folder). Only the recall reads the
// file back, so the form is ours: a marker line, the line count, one line per basket line with every
// cell typed and exact (amounts and quantities as their database text, texts percent-encoded so a
// tab or a line break in a product name cannot shift a column), and a SHA-256 of everything above
// it. A file cut short, edited or overwritten with something else is therefore refused as a whole
// instead of bringing back part of a sale.

// The file's bytes for `lines`. Throws util::FileError for a cell of a kind the file cannot hold.
QByteArray encodeHeldBasket(const QList<BasketLine> &lines);
// The lines of a file's bytes. Throws util::FileError (Turkish message) when the bytes are not a
// complete held basket.
QList<BasketLine> decodeHeldBasket(const QByteArray &bytes);

// Writes the file whole or not at all: a temporary file renamed over the old one, so a crash or a
// full disk never leaves half a basket behind. Throws util::FileError.
void writeHeldBasketFile(const QString &path, const QList<BasketLine> &lines);
// Throws util::FileError when the file is missing, unreadable or damaged.
QList<BasketLine> readHeldBasketFile(const QString &path);

} // namespace zelvio::counter
