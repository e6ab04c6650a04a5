#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zelvio::session {
class AppContext;
}
namespace zelvio::reportengine {
class ReportPreviewer;
}

namespace zelvio::labels::ui {

class TfEtiketBaski;

// What printing a product's label uses besides the context: the window (a fresh one unless given),
// the designer for "Tasarla" and the previewer (the preview window unless given).
struct ProductLabelParts {
    std::function<void(TfEtiketBaski &)> prepareWindow; // tests script the window here
    std::function<void(QWidget *parent, const QString &templatePath)> designer;
    reportengine::ReportPreviewer *previewer = nullptr;
    QString outputFile; // set: into this PDF instead of the printer
};

// The product list's "Etiket": asks for template and options, then prints the label of `productId`
// with the product's data as stored now. Failures are told to the user; nothing is printed then.
void printProductLabel(session::AppContext &context, qint64 productId, QWidget *parent, const ProductLabelParts &parts = {});

} // namespace zelvio::labels::ui
