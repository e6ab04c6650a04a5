/*
 * Wraps Qt's event delivery so that an exception leaving an event handler is caught here instead
 * of unwinding through the event loop, and the event is then reported as not handled.
 */
#include "app/zelvio_application.h"
#include "datastore/errors.h"

namespace zelvio::app {

ZelvioApplication::ZelvioApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool ZelvioApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const datastore::SilentAbort &) {
        return false;
    } catch (const std::exception &e) {
        if (m_handler)
            m_handler(QString::fromUtf8(e.what()));
    } catch (...) {
        if (m_handler)
            m_handler(QStringLiteral("Bilinmeyen hata"));
    }
    return false;
}

} // namespace zelvio::app
