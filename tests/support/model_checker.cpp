/*
 * Collects the warnings of Qt's model tester by installing a process-wide message handler while at
 * least one checker lives. The checkers share one list and one count, guarded by a mutex.
 */
#include "model_checker.h"

#include <QMutex>

namespace zelvio::test {

namespace {

QMutex mutex;
QStringList collected;
QtMessageHandler previous = nullptr;
int active = 0;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Debug messages and other categories go on to the earlier handler.
    if (context.category && QByteArray(context.category) == "qt.modeltest" && type != QtDebugMsg) {
        QMutexLocker lock(&mutex);
        collected << message;
        return;
    }
    if (previous)
        previous(type, context, message);
}

} // namespace

ModelChecker::ModelChecker(QAbstractItemModel *model)
{
    {
        QMutexLocker lock(&mutex);
        // Only the first of several overlapping checkers clears the list and installs the handler;
        // the last to go restores the old one.
        if (active++ == 0) {
            collected.clear();
            previous = qInstallMessageHandler(collect);
        }
    }
    // Built outside the lock: the tester checks the model at once, and a complaint reaches
    // collect(), which takes the same non-recursive mutex.
    m_tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ModelChecker::~ModelChecker()
{
    m_tester.reset();
    QMutexLocker lock(&mutex);
    if (--active == 0)
        qInstallMessageHandler(previous);
}

QStringList ModelChecker::failures() const
{
    QMutexLocker lock(&mutex);
    return collected;
}

} // namespace zelvio::test
