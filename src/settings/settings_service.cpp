/*
 * Keeps the current settings and routes every change of them through replace, which stores the new
 * values before it announces the old ones.
 */
#include "settings/settings_service.h"

namespace zelvio::settings {

SettingsService::SettingsService(const QString &folder, QObject *parent) : QObject(parent), m_store(folder) {}

FlagFileOutcome SettingsService::load()
{
    // Starting from the current values matters because the store leaves some of them untouched,
    // such as the flags when their file is missing.
    Settings next = m_current;
    const FlagFileOutcome outcome = m_store.load(next);
    replace(next);
    return outcome;
}

void SettingsService::apply(const Settings &edited)
{
    m_store.save(edited);
    replace(edited);
}

void SettingsService::setReceiptPrinter(const QString &printer)
{
    Settings next = m_current;
    next.receiptPrinter = printer;
    replace(next);
}

void SettingsService::replace(const Settings &next)
{
    if (next == m_current)
        return;
    const Settings before = m_current;
    m_current = next;
    Q_EMIT changed(before);
}

} // namespace zelvio::settings
