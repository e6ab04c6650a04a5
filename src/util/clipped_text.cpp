#include "util/clipped_text.h"

#include <algorithm>

namespace zelvio::util {

QString clippedText(const QString &text, qsizetype maxChars)
{
    // Only as much as can be shown is looked at: the text may be very long.
    const QStringView head = QStringView(text).first(std::min(text.size(), maxChars + 1));
    QString out;
    out.reserve(head.size() + 1);
    bool blank = false;
    for (const QChar c : head) {
        const bool space = c.isSpace() || c.category() == QChar::Other_Control;
        if (space && (blank || out.isEmpty())) // runs of blanks, and leading ones, shrink away
            continue;
        out += space ? QChar(u' ') : c;
        blank = space;
    }
    const bool cut = text.size() > maxChars || out.size() > maxChars;
    if (cut) {
        out.truncate(maxChars - 1);
        // A surrogate pair is not split in two.
        if (!out.isEmpty() && out.back().isHighSurrogate())
            out.chop(1);
        out = out.trimmed() + QChar(u'…');
    } else {
        out = out.trimmed();
    }
    return out;
}

} // namespace zelvio::util
