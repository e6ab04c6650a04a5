#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace zelvio::barcode {

// GTIN modulo-10 check digit of a code given without its check digit (weights 3 and 1 from the
// right). Empty when the body holds anything but ASCII digits: a digit computed from letters would
// look valid and print a symbol that scans as a different product.
std::optional<int> gtinCheckDigit(QStringView body);

// The body with its check digit appended, or an empty text when the body is not all digits.
QString appendGtinCheckDigit(const QString &body);

} // namespace zelvio::barcode
