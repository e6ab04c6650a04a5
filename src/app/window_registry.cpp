/*
 * Keeps the listed windows by class name and makes each one on demand. Factories are called in
 * window() alone; create() and open() go through it, so a window that still exists is reused.
 * Windows are held in QPointers, which turn null when the widget is deleted, so this class never
 * deletes one itself.
 */
#include "app/window_registry.h"

#include <stdexcept>

namespace zelvio::app {

WindowRegistry::WindowRegistry(session::AppContext &context, QWidget *parent) : m_context(context), m_parent(parent) {}

void WindowRegistry::add(const QString &className, Factory factory, Opener opener)
{
    // Lookups stop at the first match, so a second entry of the same name could never be reached.
    if (find(className))
        throw std::logic_error("window listed twice: " + className.toStdString());
    m_entries.push_back({className, std::move(factory), std::move(opener), {}});
}

QStringList WindowRegistry::classNames() const
{
    QStringList names;
    for (const Entry &e : m_entries)
        names << e.className;
    return names;
}

WindowRegistry::Entry *WindowRegistry::find(const QString &className)
{
    for (Entry &e : m_entries) {
        if (e.className == className)
            return &e;
    }
    return nullptr;
}

const WindowRegistry::Entry *WindowRegistry::find(const QString &className) const
{
    return const_cast<WindowRegistry *>(this)->find(className);
}

bool WindowRegistry::isListed(const QString &className) const { return find(className) != nullptr; }

bool WindowRegistry::isAvailable(const QString &className) const
{
    const Entry *e = find(className);
    return e && e->factory;
}

QWidget *WindowRegistry::existing(const QString &className) const
{
    const Entry *e = find(className);
    return e ? e->window.data() : nullptr;
}

QWidget *WindowRegistry::window(const QString &className)
{
    Entry *e = find(className);
    if (!e || !e->factory)
        return nullptr;
    // Also true after the widget was deleted: a new one is made and appended to m_created, where
    // created() skips the old null pointer.
    if (!e->window) {
        e->window = e->factory();
        m_created.emplace_back(e->window);
    }
    return e->window;
}

void WindowRegistry::create(const QStringList &classNames)
{
    // Walks the entries, not the names given: with A, B, C listed, asking for C and A creates A,
    // then C. Names not listed are ignored.
    for (const Entry &e : m_entries) {
        if (classNames.contains(e.className))
            window(e.className);
    }
}

std::vector<QWidget *> WindowRegistry::created() const
{
    std::vector<QWidget *> out;
    for (const QPointer<QWidget> &w : m_created) {
        if (w)
            out.push_back(w);
    }
    return out;
}

bool WindowRegistry::open(const QString &className)
{
    Entry *e = find(className);
    // Checked before window() so that a window without an opener is not created for nothing.
    if (!e || !e->factory || !e->opener)
        return false;
    QWidget *w = window(className);
    if (!w)
        return false;
    e->opener(*w);
    return true;
}

} // namespace zelvio::app
