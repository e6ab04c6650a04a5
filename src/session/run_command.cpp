/*
 * Runs a handler and turns whatever it throws into at most one logged or shown message and a false
 * result. The catch blocks only record the failure; logging, the box and the held messages follow
 * once the exception has been dealt with.
 */
#include "session/run_command.h"
#include "session/app_context.h"

#include "datastore/error_translator.h"
#include "datastore/errors.h"
#include "util/errors.h"
#include "util/user_error.h"

#include <optional>

namespace zelvio::session {

namespace {

struct Failure {
    QString message;
    bool log = false;
};

} // namespace

bool runCommand(AppContext &context, const std::function<void()> &handler)
{
    std::optional<Failure> failure;
    try {
        handler();
    } catch (const datastore::SilentAbort &) {
        // An empty message still counts as a failure: the result is false, but no second box
        // appears.
        failure = Failure{};
    } catch (const datastore::DbError &e) {
        failure = Failure{datastore::translateServerError(e.number(), e.message()).shown, true};
    } catch (const util::ConversionError &e) {
        failure = Failure{e.message(), false};
    } catch (const util::FileError &e) {
        failure = Failure{e.message(), false};
    } catch (const util::UserError &e) {
        failure = Failure{e.message(), false};
    } catch (const std::exception &e) {
        failure = Failure{QString::fromUtf8(e.what()), true};
    } catch (...) {
        failure = Failure{QStringLiteral("Bilinmeyen hata"), true};
    }

    TransactionAwarePrompter &prompter = context.transactionAwarePrompter();
    if (failure && !failure->message.isEmpty()) {
        // The prompter holds the message back at this depth, so the log entry is what reveals the
        // misplaced boundary.
        if (context.session().transactionDepth() > 0) {
            context.logProgrammingError(QStringLiteral("Hata iletisi açık bir işlem (transaction) içinde "
                                                       "gösterilecekti: ")
                                        + failure->message);
        }
        if (failure->log) {
            try {
                context.errorLog().write(failure->message);
            } catch (const std::exception &e) {
                // A log that cannot be written must not throw out of the boundary or hide the
                // original error, which is shown next.
                prompter.errorMessage(QString::fromUtf8(e.what()));
            }
        }
        prompter.errorMessage(failure->message);
    }
    // Runs after success too, since a handler may have raised messages inside its transaction and
    // then finished normally.
    prompter.showHeld();
    return !failure;
}

} // namespace zelvio::session
