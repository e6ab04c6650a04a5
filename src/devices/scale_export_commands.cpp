/*
 * Runs the three label-scale exports from the product query to the closing message. Each reads the
 * products, stops if there are none, deletes the earlier file and writes the new one. The Digi
 * export also asks for a port before it touches a file, and afterwards stores that port and starts
 * the transfer. hasProducts, remove and save show their own error and return false, so the caller
 * simply returns.
 */
#include "devices/scale_export_commands.h"

#include "devices/cas_sheet.h"
#include "devices/cas_workbook.h"
#include "devices/digi_sm300_file.h"
#include "devices/digi_transfer.h"
#include "devices/export_file.h"
#include "devices/perkon_ls2_file.h"
#include "devices/scale_export_messages.h"
#include "devices/scale_export_query.h"
#include "devices/scale_port_setting.h"
#include "util/digit_filters.h"
#include "util/errors.h"
#include "util/prompter.h"

#include <QDir>

namespace zelvio::devices {

namespace {

QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

bool hasProducts(const ScaleExportProducts &products, Prompter &prompter)
{
    if (!products.empty())
        return true;
    prompter.errorMessage(text(kNoScaleProductMessage));
    return false;
}

bool remove(const QDir &dir, const QString &name, Prompter &prompter)
{
    // An empty reason stands for success, here and in the other file calls below.
    const QString reason = removeExportFile(dir.filePath(name));
    if (reason.isEmpty())
        return true;
    prompter.errorMessage(text(kFileDeleteFailedMessage).arg(name, reason));
    return false;
}

bool save(const QDir &dir, const QString &name, const QByteArray &bytes, Prompter &prompter)
{
    const QString reason = saveExportFile(dir.filePath(name), bytes);
    if (reason.isEmpty())
        return true;
    prompter.errorMessage(text(kFileWriteFailedMessage).arg(name, reason));
    return false;
}

} // namespace

QString parametersIniPath(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("Parametreler.ini"));
}

void exportDigiSm300(datastore::Connection &connection, const QString &programDir, Prompter &prompter,
                     platform::ProgramRunner &runner)
{
    const ScaleExportProducts products = readScaleExportProducts(connection, ScaleExportOrder::ByPrefixAndBarcode);
    if (!hasProducts(products, prompter))
        return;

    const QString ini = parametersIniPath(programDir);
    // An empty optional means the question was cancelled; a confirmed but empty text is a real
    // answer and goes on to the digit check.
    const std::optional<QString> answer = prompter.inputText(text(kPortCaption), text(kPortPrompt), loadDigiPort(ini));
    if (!answer)
        return;
    const QString port = answer->trimmed();
    // The port becomes part of a file name and an argument of the sender: "1/../x" must not reach
    // either.
    if (!util::Sayi_Kontrol(port)) {
        prompter.errorMessage(text(kBadPortMessage));
        return;
    }

    // No file has been changed up to here, so a cancelled question or a rejected port leaves the
    // earlier export in place.
    const QDir dir(programDir);
    const QString productFile = text(kDigiSm300FileName);
    // All three go before the new file is written, so a file found under these names later stems
    // from this run. The first failure stops the chain; files already deleted stay deleted.
    if (!remove(dir, productFile, prompter) || !remove(dir, digiPortFileName(port), prompter)
        || !remove(dir, text(kErrorFileName), prompter))
        return;
    if (!save(dir, productFile, digiSm300File(products), prompter))
        return;
    // Stored only once the product file is written, so an export that fails earlier keeps the old
    // preset.
    try {
        saveDigiPort(ini, port);
    } catch (const util::FileError &e) {
        // Only the preset of the next question is lost; the transfer itself can go on.
        prompter.errorMessage(e.message());
    }
    runDigiTransfer(programDir, port, runner, prompter);
}

void exportPerkonLs2(datastore::Connection &connection, const QString &programDir, Prompter &prompter)
{
    const ScaleExportProducts products = readScaleExportProducts(connection, ScaleExportOrder::InCatalogueOrder);
    if (!hasProducts(products, prompter))
        return;
    const QDir dir(programDir);
    const QString file = text(kPerkonLs2FileName);
    // The || ties the write to the deletion: if the old file cannot be removed, nothing is
    // written.
    if (!remove(dir, file, prompter) || !save(dir, file, perkonLs2File(products), prompter))
        return;
    prompter.normalMessage(text(kPerkonDoneMessage));
}

void exportCas(datastore::Connection &connection, const QString &programDir, Prompter &prompter)
{
    const ScaleExportProducts products = readScaleExportProducts(connection, ScaleExportOrder::ByPrefixAndBarcode);
    if (!hasProducts(products, prompter))
        return;
    const QDir dir(programDir);
    const QString file = text(kCasFileName);
    if (!remove(dir, file, prompter))
        return;
    // Takes rows and a path and writes the workbook itself, so save(), which expects finished
    // bytes, is not used and the error is shown here.
    const QString reason = writeCasWorkbook(dir.filePath(file), text(kCasSheetName), casSheetRows(products));
    if (!reason.isEmpty()) {
        prompter.errorMessage(text(kFileWriteFailedMessage).arg(file, reason));
        return;
    }
    prompter.normalMessage(text(kCasDoneMessage));
}

} // namespace zelvio::devices
