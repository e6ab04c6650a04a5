#pragma once

#include "settings/settings_store.h"
#include "settings/settings_values.h"

#include <QObject>

namespace zelvio::settings {

// The settings of this installation while the program runs: the values as last loaded or saved, and
// a signal when they change. Everything outside the settings window reads them here; the window
// edits a copy and hands it back on "Kaydet", so nothing ever runs on edits the user may still drop.
//
// `current()` is the same object for the life of the service (a change assigns into it), so a part of
// the program may keep a reference to it, or to its flag list.
class SettingsService : public QObject {
    Q_OBJECT
public:
    explicit SettingsService(const QString &folder, QObject *parent = nullptr);

    const Settings &current() const { return m_current; }
    bool flag(int index) const { return m_current.flags.isChecked(index); }
    const SettingsStore &store() const { return m_store; }

    // Reads the three files. Missing files and keys give the defaults; see SettingsStore::load.
    FlagFileOutcome load();
    // "Kaydet": writes `edited` to the files, then makes it current. When a file cannot be written
    // util::FileError is thrown and the current values stay.
    void apply(const Settings &edited);
    // The printer the receipts go to, once resolved against the printers of this machine (the saved
    // one may be gone). Written only with the next save.
    void setReceiptPrinter(const QString &printer);

Q_SIGNALS:
    // After the values changed; `before` holds the old ones.
    void changed(const zelvio::settings::Settings &before);

private:
    void replace(const Settings &next);

    SettingsStore m_store;
    Settings m_current;
};

} // namespace zelvio::settings
