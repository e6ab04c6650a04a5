/*
 * Runs a piece of work and turns whatever standard exception it throws into one message box and a
 * false result. The handlers only collect the text; the single call after them shows it.
 */
#include "backoffice/ui/handler_boundary.h"

#include "backoffice/stock_import.h"
#include "backoffice/terminal_file.h"
#include "datastore/error_translator.h"
#include "datastore/errors.h"
#include "util/errors.h"
#include "util/prompter.h"

namespace zelvio::backoffice {

bool runAtBoundary(Prompter &prompter, const std::function<void()> &work)
{
    QString failure;
    // The first matching handler wins, so std::exception has to stay last: placed earlier, it
    // would take the errors derived from it and lose their own messages.
    try {
        work();
        return true;
    } catch (const StockImportError &e) {
        failure = e.message();
    } catch (const TerminalFileError &e) {
        failure = e.message();
    } catch (const util::ConversionError &e) {
        failure = e.message();
    } catch (const util::FileError &e) {
        failure = e.message();
    } catch (const datastore::SilentAbort &) {
        return false; // the data module has shown the translated message
    } catch (const datastore::DbError &e) {
        failure = datastore::translateServerError(e.number(), e.message()).shown;
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    prompter.errorMessage(failure);
    return false;
}

} // namespace zelvio::backoffice
