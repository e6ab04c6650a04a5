#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace zelvio::session {
class Session;
}

namespace zelvio::ui {

// The one place where a permission decides what a user may start. A window (or the main window's
// command registry) declares each command it guards once: its permission path, the controls that
// start it (buttons, menu items, actions with shortcuts) and its own rule, if any. Every answer is
// asked of the session as it is now, so the rights of whoever is logged in apply, and a new login
// or new rights re-enable or disable the controls at once. Handlers ask `enabled` before doing
// anything, so a path around the controls (a key, a context menu, a direct call) meets the same
// answer as the button.
class PermissionGate : public QObject {
    Q_OBJECT
public:
    using Rule = std::function<bool()>;

    PermissionGate(session::Session &session, QObject *parent);

    // `path` empty: no permission needed (the rule alone decides). A command added twice keeps its
    // first declaration and gains the new controls.
    void add(const QString &command, const QString &path, const QList<QObject *> &controls = {}, Rule rule = {});
    void addControl(const QString &command, QObject *control);
    void setPath(const QString &command, const QString &path);

    // The logged-in user's permission for the command (true for a command not declared).
    bool allows(const QString &command) const;
    // Permission and the command's own rule.
    bool enabled(const QString &command) const;

    // Enables each declared control by `enabled` as things are now.
    void update();

Q_SIGNALS:
    // The session's rights changed (a login); the controls are already updated.
    void rightsChanged();

private:
    struct Entry {
        QString command;
        QString path;
        Rule rule;
        QList<QPointer<QObject>> controls;
    };
    Entry *find(const QString &command);
    const Entry *find(const QString &command) const;

    session::Session &m_session;
    std::vector<Entry> m_entries;
};

} // namespace zelvio::ui
