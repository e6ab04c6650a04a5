#pragma once

#include "util/fixed_point.h"

#include <QByteArray>
#include <QString>

namespace zelvio::devices {

// Text layout of the customer pole display. The displays have no Turkish characters and 20 columns
// per line; every routine below first makes the text displayable with TrtoWestern.

inline constexpr qsizetype kDisplayLineWidth = 20;

// "Ç"→"C", "Ğ"→"G", "İ"→"I", "Ö"→"O", "Ş"→"S", "Ü"→"U" and the same for the small letters ("ı"→"i");
// every other character stays.
QString TrtoWestern(const QString &text);

// Centred on a 20-column line: (20 − length) div 2 blanks in front, none behind (the clear byte
// blanks the rest of the line); 20 or more characters give the first 20.
QString displayMesajCenter(const QString &text);
// The first 20 characters; a shorter text stays as it is.
QString displayMesajLeft(const QString &text);
// Right-aligned so that it ends in column 20 behind a left part of `leftLength` characters already
// on the line; 20 or more characters give the first 20.
QString displayMesajRight(const QString &text, qsizetype leftLength);
// The 40-character display: both texts padded (or cut) to 20 characters and joined; empty when both
// texts are empty.
QString displayMesaj_4800(const QString &text1, const QString &text2);

// One byte per character, the low eight bits of its UTF-16 code: what the displays' character sets
// expect once the text went through TrtoWestern.
QByteArray displayBytes(const QString &text);

// Number texts as the display shows them.
// An amount in shortest form with the thousands separator: 12,5 · 3 · 1.234,5.
QString displayAmountShortest(util::Money amount);
// A quantity in general form, without grouping: 1 · 0,5 · 2,125.
QString displayQuantity(util::Quantity quantity);
// A money field's text: two decimals, grouped: 1.234,50.
QString displayMoney(util::Money amount);

} // namespace zelvio::devices
