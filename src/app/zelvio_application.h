#pragma once

#include <QApplication>
#include <functional>

namespace zelvio::app {

// The application object. Every command stops its own errors at its boundary (session::runCommand);
// this is the last resort for an error that escaped a handler anyway, which is a fault of the program:
// it is written to the error log and shown, and the counter keeps running. An error that was already
// shown by the database layer (SilentAbort) only unwinds.
class ZelvioApplication : public QApplication {
    Q_OBJECT
public:
    ZelvioApplication(int &argc, char **argv);

    using ErrorHandler = std::function<void(const QString &message)>;
    void setErrorHandler(ErrorHandler handler) { m_handler = std::move(handler); }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    ErrorHandler m_handler;
};

} // namespace zelvio::app
