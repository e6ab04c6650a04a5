/*
 * Keeps a list of commands and works out, for each, whether its controls are on: permission first,
 * then the command's own rule. Nothing is cached; update asks again for the whole list, and a
 * change of the session's rights triggers it. A rule can also depend on things the gate does not
 * hear about, so the owner has to call update when they change.
 */
#include "ui/permission_gate.h"

#include "session/session.h"

#include <QAction>
#include <QWidget>

namespace zelvio::ui {

PermissionGate::PermissionGate(session::Session &session, QObject *parent) : QObject(parent), m_session(session)
{
    connect(&m_session, &session::Session::permissionsChanged, this, [this] {
        update();
        Q_EMIT rightsChanged();
    });
}

// The pointer is into a vector, so do not keep it across an add, which may move the entries.
PermissionGate::Entry *PermissionGate::find(const QString &command)
{
    for (Entry &e : m_entries) {
        if (e.command == command)
            return &e;
    }
    return nullptr;
}

const PermissionGate::Entry *PermissionGate::find(const QString &command) const
{
    return const_cast<PermissionGate *>(this)->find(command);
}

void PermissionGate::add(const QString &command, const QString &path, const QList<QObject *> &controls, Rule rule)
{
    if (!find(command))
        m_entries.push_back(Entry{command, path, std::move(rule), {}});
    for (QObject *c : controls)
        addControl(command, c);
}

void PermissionGate::addControl(const QString &command, QObject *control)
{
    Entry *e = find(command);
    if (!e || !control)
        return;
    e->controls << QPointer<QObject>(control);
    // The rule runs at once, so what it reads must already exist when the command is added.
    const bool on = enabled(command);
    if (auto *w = qobject_cast<QWidget *>(control))
        w->setEnabled(on);
    else if (auto *a = qobject_cast<QAction *>(control))
        a->setEnabled(on);
}

void PermissionGate::setPath(const QString &command, const QString &path)
{
    if (Entry *e = find(command))
        e->path = path;
    else
        add(command, path);
    update();
}

bool PermissionGate::allows(const QString &command) const
{
    const Entry *e = find(command);
    return !e || e->path.isEmpty() || m_session.isAllowed(e->path);
}

bool PermissionGate::enabled(const QString &command) const
{
    const Entry *e = find(command);
    return allows(command) && (!e || !e->rule || e->rule());
}

void PermissionGate::update()
{
    for (const Entry &e : m_entries) {
        const bool on = enabled(e.command);
        // A control deleted elsewhere leaves a null QPointer, which both casts skip.
        for (const QPointer<QObject> &c : e.controls) {
            if (auto *w = qobject_cast<QWidget *>(c.data()))
                w->setEnabled(on);
            else if (auto *a = qobject_cast<QAction *>(c.data()))
                a->setEnabled(on);
        }
    }
}

} // namespace zelvio::ui
