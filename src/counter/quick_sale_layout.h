#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

namespace zelvio::counter {

// The arithmetic of the quick-sale keys, kept apart from the widgets so it can be checked by table.

inline constexpr int kDefaultQuickKeyWidth = 112;
inline constexpr int kDefaultQuickKeyHeight = 75;
// The white strip with the product name across the bottom of a key's picture.
inline constexpr int kQuickKeyNameStrip = 12;

// A key size setting ("tusEn" / "tusBoy") as pixels; a text that is not a whole number above zero
// gives `fallback`.
int quickKeySize(const QString &setting, int fallback);

// "_x" + URUN_ID + "HizliSatTus": the key's name, by which the product list finds it, too.
QString quickKeyName(int productId);

// The size a photo of `picture` pixels is drawn at on a key of `key` pixels: a landscape picture
// takes the width (at most the key's, never more than its own) and keeps its proportions, so it may
// come out taller than the key (400 × 300 on 112 × 75 is 112 × 84); any other picture takes the
// height (300 × 400 is 56 × 75). Whole-number division; an empty picture gives an empty size.
QSize quickKeyPictureSize(QSize picture, QSize key);

// Where `count` keys of `key` size go in a box `boxWidth` wide: left to right from x = left + 1,
// 2 pixels apart, rows starting at y = 6 and 4 pixels apart; a row ends when the next key's left
// edge would pass the box's width less one key. Every key sits at least on the row's start, so a
// box narrower than a key shows one key per row.
QList<QPoint> quickKeyPositions(int count, int boxWidth, QSize key, int left = 0);

} // namespace zelvio::counter
