#pragma once

#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace zelvio::app {

// A progress window for long work run from a command (a backup, a restore): it shows how far the work
// is and offers "İptal". The work calls report() with its steps; report() keeps the window painting
// and answers false once the user has cancelled.
class ProgressBox {
public:
    ProgressBox(QWidget *parent, const QString &caption, const QString &text);
    ~ProgressBox();
    ProgressBox(const ProgressBox &) = delete;
    ProgressBox &operator=(const ProgressBox &) = delete;

    bool report(qint64 done, qint64 total);
    // report() as the function a backup or restore takes.
    std::function<bool(qint64, qint64)> callback();

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace zelvio::app
