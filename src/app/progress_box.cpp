#include "app/progress_box.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace zelvio::app {

ProgressBox::ProgressBox(QWidget *parent, const QString &caption, const QString &text)
    : m_dialog(std::make_unique<QProgressDialog>(text, QStringLiteral("İptal"), 0, 0, parent))
{
    m_dialog->setWindowTitle(caption);
    m_dialog->setWindowModality(Qt::WindowModal);
    // Short work finishes without a window flashing up.
    m_dialog->setMinimumDuration(500);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
}

ProgressBox::~ProgressBox() = default;

bool ProgressBox::report(qint64 done, qint64 total)
{
    // QProgressDialog counts in int; large totals are scaled to per mille.
    const int max = total > 0 ? 1000 : 0;
    const int value = total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 1000)) : 0;
    if (m_dialog->maximum() != max)
        m_dialog->setMaximum(max);
    m_dialog->setValue(value);
    // The dialog is window-modal: only its own "İptal" takes input meanwhile.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

std::function<bool(qint64, qint64)> ProgressBox::callback()
{
    return [this](qint64 done, qint64 total) { return report(done, total); };
}

} // namespace zelvio::app
