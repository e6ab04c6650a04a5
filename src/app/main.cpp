// Zelvio: the counter program.
#include "app/kavrena_form.h"
#include "app/shell.h"
#include "app/zelvio_application.h"
#include "platform/qt_prompter.h"
#include "platform/single_instance.h"
#include "util/regional_format.h"

int main(int argc, char **argv)
{
    zelvio::app::ZelvioApplication app(argc, argv);
    // No separate display name: Qt appends one to every window title on the desktop ("Zelvio v1.0.0.1
    // — Zelvio"), and the windows already carry the program's name where it belongs. The application
    // name stands in wherever a display name is asked for.
    app.setApplicationName(QStringLiteral("Zelvio"));
    app.setOrganizationName(QStringLiteral("Velkotek"));

    // A second counter would fight the first over the database folder and the serial ports: it
    // ends before showing anything.
    zelvio::platform::SingleInstanceGuard guard;
    if (!guard.tryAcquire())
        return 0;

    zelvio::util::applyRegionalFormat();
    zelvio::platform::QtPrompter prompter;
    zelvio::app::Shell shell(QCoreApplication::applicationDirPath(), prompter);
    app.setErrorHandler([&shell](const QString &message) { shell.reportUnhandledError(message); });
    shell.createWindows();
    shell.mainForm()->show();
    shell.armStartup();
    return app.exec();
}
