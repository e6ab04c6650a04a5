#pragma once

#include <QString>
#include <QVariant>
#include <QByteArray>
#include <ostream>

#include "util/fixed_point.h"

// GoogleTest printers so that a failing comparison of Qt values reads as text, not as bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << "QByteArray(\"" << b.toStdString() << "\")"; }
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    if (v.isNull())
        *os << "QVariant(null)";
    else
        *os << "QVariant(" << v.typeName() << ", " << v.toString().toStdString() << ')';
}
QT_END_NAMESPACE

namespace zelvio::util {
template <int D>
void PrintTo(const Fixed<D> &v, std::ostream *os)
{
    *os << v.toDbText().toStdString();
}
} // namespace zelvio::util
