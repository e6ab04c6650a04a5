#pragma once

#include <QString>

namespace zelvio::util {

// A text that came from outside (a server's reply, a file) as a message box may show it: line breaks
// and other control characters become single spaces, and a text longer than `maxChars` is cut there
// and ends with "…", so a reply of a megabyte cannot fill the screen or hide the box's buttons.
QString clippedText(const QString &text, qsizetype maxChars = 300);

} // namespace zelvio::util
