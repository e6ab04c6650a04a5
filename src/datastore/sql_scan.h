#pragma once

#include <QString>
#include <functional>

namespace zelvio::datastore {

// Walks an SQL text and reports the stretches outside string literals, quoted identifiers and
// comments, so that parameter markers and keywords are only ever found in real SQL code.
// `code(begin, end, depth)` is called for each such stretch; depth counts open parentheses.
void forEachCodeStretch(const QString &sql,
                        const std::function<void(qsizetype begin, qsizetype end, int depth)> &code);

} // namespace zelvio::datastore
