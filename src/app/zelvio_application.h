#pragma once

#include <QApplication>
#include <functional>

namespace zelvio::app {

// The application object. Any error that escapes an event handler lands here instead of ending the
// program: it is written to the error log and shown, and the counter keeps running. An error that
// was already shown by the database layer (SilentAbort) only unwinds.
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
