#pragma once

#include <QString>
#include <QStringList>

class QHeaderView;

namespace zelvio::ui {

// A grid's column layout (order, widths, visibility) in an ini file beside the executable, such as
// "urunler.ini" with the view "tvUrun". Every column is one key named by `keys` (the field it
// shows), so a layout still fits after columns were added to or dropped from the grid:
//
//   [tvUrun]
//   URUN_BARKOD=0;120;1      visual position; width in pixels; 1 shown, 0 hidden
//
// Saving replaces the whole file; a failure to write throws util::FileError.
void saveGridLayout(const QHeaderView &header, const QStringList &keys, const QString &file, const QString &view);

// Restores what saveGridLayout wrote; columns the file does not know keep their place. Returns
// false (and changes nothing) when the file does not exist.
bool restoreGridLayout(QHeaderView &header, const QStringList &keys, const QString &file, const QString &view);

} // namespace zelvio::ui
