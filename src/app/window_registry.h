#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

namespace zelvio::session {
class AppContext;
}

namespace zelvio::app {

// The windows of the program, listed once in the program's order. A window is created when it is
// first needed (the shell creates the few the start-up needs, in that order, at once) and lives,
// owned by the main window, until the program ends. A window listed without a way to make it is still
// to come: its commands say so.
//
// A window class that takes the context and a parent and opens with Giris() is one line:
//   windows.add<backoffice::TKDV_Form>(QStringLiteral("TKDV_Form"));
// Any other window gives its own factory (and, when a command opens it, its own opener).
class WindowRegistry {
public:
    using Factory = std::function<QWidget *()>;
    using Opener = std::function<void(QWidget &)>;

    // `parent` owns every window made here.
    WindowRegistry(session::AppContext &context, QWidget *parent);

    void add(const QString &className, Factory factory = {}, Opener opener = {});
    template <class Window>
    void add(const QString &className)
    {
        add(
            className, [this] { return new Window(m_context, m_parent); },
            [](QWidget &w) { static_cast<Window &>(w).Giris(); });
    }

    // The program's window classes in the program's order.
    QStringList classNames() const;
    bool isListed(const QString &className) const;
    // Built in this version (it can be created).
    bool isAvailable(const QString &className) const;

    // The window, created on first use; null for a window still to come or not listed.
    QWidget *window(const QString &className);
    template <class Window>
    Window *get(const QString &className)
    {
        return dynamic_cast<Window *>(window(className));
    }
    // The window if it has been created.
    QWidget *existing(const QString &className) const;
    // Creates these windows now, in the program's order whatever order they are given in.
    void create(const QStringList &classNames);
    // The windows created so far, in the order they were created.
    std::vector<QWidget *> created() const;

    // Opens a window with its opener, creating it first. False for a window still to come (or one
    // that has no opener).
    bool open(const QString &className);

private:
    struct Entry {
        QString className;
        Factory factory;
        Opener opener;
        QPointer<QWidget> window;
    };
    Entry *find(const QString &className);
    const Entry *find(const QString &className) const;

    session::AppContext &m_context;
    QWidget *m_parent;
    std::vector<Entry> m_entries;
    std::vector<QPointer<QWidget>> m_created;
};

} // namespace zelvio::app
