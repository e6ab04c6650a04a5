#pragma once

#include "required_tools.h"

#include <QString>
#include <QStringList>

namespace zelvio::test {

// What a reader sees in the files the program writes, read by the same programs a user's machine
// has. Each helper requires its program (required_tools.h): when it is missing the running test is
// skipped (failed in CI) and the result is empty. Tests that read documents start with
// REQUIRE_TOOL("pdftotext") / REQUIRE_TOOL("zbarimg") so they stop at once instead.

enum class PdfLayout { Kept, Flowing };

// The text of a PDF as pdftotext reads it (UTF-8), with the page layout kept or as flowing text.
QString pdfText(const QString &pdfPath, PdfLayout layout = PdfLayout::Kept);
// The same, one entry per page.
QStringList pdfPages(const QString &pdfPath);
// The barcodes zbarimg finds in an image, as "EAN-13:5901234123457" lines (UPC-A and UPC-E by their
// own names, not widened to EAN-13); empty when it reads none.
QStringList barcodesIn(const QString &imagePath);

} // namespace zelvio::test
