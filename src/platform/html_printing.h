#pragma once

#include <QString>

class QWidget;

namespace zelvio::platform {

// Prints a simple HTML document (a title and a table) through the printer box, where the user picks
// a printer or printing to a PDF file. The print job carries `title` as its name. False when the
// user cancelled the box.
bool printHtml(QWidget *parent, const QString &title, const QString &html);

// The same document written straight to a PDF file on A4 paper; throws util::FileError when the file
// cannot be written.
void writeHtmlPdf(const QString &path, const QString &title, const QString &html);

} // namespace zelvio::platform
