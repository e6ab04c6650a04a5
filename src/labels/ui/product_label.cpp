/*
 * Takes one label from the choice of options to the reported outcome. The window supplies
 * template, copies, texts and dates, one database command then reads the product and the company
 * name, and both end up in a LabelJob that printLabel carries out. Every stage that does not
 * succeed returns early, so printLabel is reached only with a complete job.
 */
#include "labels/ui/product_label.h"

#include "labels/label_print.h"
#include "labels/ui/tf_etiket_baski.h"
#include "datastore/dm.h"
#include "reportengine/ui/preview_window.h"
#include "sale/company_data.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "settings/flag_list.h"

#include <optional>

namespace zelvio::labels::ui {

void printProductLabel(session::AppContext &context, qint64 productId, QWidget *parent, const ProductLabelParts &parts)
{
    // An id of 0 ends the call silently, before a window is built.
    if (productId == 0)
        return;
    TfEtiketBaski window(context.prompter(), context.programDir(), context.session().clock().now().date(), parent);
    window.setDesigner(parts.designer);
    if (parts.prepareWindow)
        parts.prepareWindow(window);
    // A missing template folder was already reported by the window and a cancel needs no message,
    // so both end here quietly.
    if (window.Giris() != kAccepted)
        return;

    LabelJob job;
    job.templatePath = window.templatePath();
    job.copies = window.copies();
    job.printer = window.printer();
    job.preview = window.preview();
    job.outputFile = parts.outputFile;
    job.noInStoreBarcodes = context.settings().flag(settings::flag::NoInStoreBarcodes);
    job.input.note = window.note();
    job.input.production = window.production();
    job.input.expiry = window.expiry();
    job.input.hideWholeCents = window.hideWholeCents();
    std::optional<LabelProduct> product;
    // Read only after the window has closed: a price changed while the user was choosing is the
    // one that gets printed.
    if (!session::runCommand(context, [&] {
            product = readLabelProduct(context.dm().MyCon, productId);
            job.input.companyName = sale::CompanyData::read(context.dm().MyCon).name;
        }))
        return;
    if (!product) {
        context.prompter().errorMessage(QStringLiteral(u"Ürün bulunamadı; başka bir kasada silinmiş olabilir."));
        return;
    }
    job.input.product = *product;

    reportengine::ui::WindowPreviewer own(context.prompter(), parent);
    const LabelResult result = printLabel(job, parts.previewer ? parts.previewer : &own);
    if (result.outcome == LabelOutcome::Failed)
        context.prompter().errorMessage(result.message);
}

} // namespace zelvio::labels::ui
