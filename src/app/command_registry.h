#pragma once

#include "session/session.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace zelvio::session {
class AppContext;
}
namespace zelvio::ui {
class PermissionGate;
}

namespace zelvio::app {

class WindowRegistry;

// One command of the main window: a toolbar button, a drop-down menu, a menu item, or a command of
// the counter screen (`onScreen`: its key and the screen's own buttons, no toolbar button or menu).
struct Command {
    QString id;          // object name of its action (and of its toolbar button): "aKdvTanimlari", "btnUrunler"
    QString caption;     // "Kdv Tanımları"
    QString parent;      // id of the menu it sits in; empty: the toolbar
    bool isMenu = false; // a drop-down (on the toolbar) or a sub-menu; its items name it as their parent
    QString permission;  // path tested after login ("TANIMLAR\KDV TANIMLARI"); empty: always allowed
    QString window;      // class name of the window it opens (see WindowRegistry)
    std::function<void()> run;   // what it does instead of opening a window
    std::function<void()> after; // after the window closed (or `run` finished) without an error
    QKeySequence key;            // a shortcut of the main window, if any
    bool onScreen = false;       // the counter screen's: its key and the buttons the screen connects to it
    bool checkable = false;      // a toggle; its checked state is the action's
    // When the command may run, besides its permission (the counter's keys follow the basket). Read
    // again by updateEnabled(); a disabled command's key reaches the focused control.
    std::function<bool()> enabled;
    bool separatorBefore = false;
    bool administratorOnly = false; // visible only to the built-in administrator
    QVariant data;                  // e.g. the report id of a report command
};

// The one table of the main window's commands: the toolbar, its menus and the counter's keys. It
// builds the toolbar buttons and the menus in the order the commands were added, runs a command
// through the command boundary (opening its window, created on first use), and decides whether a
// command is enabled: its permission for the logged-in user and its own rule, in this one place. A
// command whose window is not in this version (or that has neither a window nor `run`) tells the
// user so.
//
// A new window is one entry: list it in the window registry and add its command here with its
// caption, place, permission path and window class.
class CommandRegistry : public QObject {
    Q_OBJECT
public:
    CommandRegistry(session::AppContext &context, WindowRegistry &windows, QObject *parent = nullptr);
    ~CommandRegistry() override;

    // Adds a command after those added before it in the same menu. A menu comes before its items.
    // A command added after build() is built at once (the counter adds its keys once it exists).
    void add(Command command);
    const std::vector<Command> &commands() const { return m_commands; }
    const Command *find(const QString &id) const;

    // Builds the toolbar entries into `toolbar` (before `before`, or at its end) and the menus under
    // them. Actions are owned by the toolbar's window.
    void build(QToolBar &toolbar, QAction *before = nullptr);
    QAction *action(const QString &id) const;
    QToolButton *button(const QString &id) const;
    QMenu *menu(const QString &id) const;

    // Runs a command as its menu item, key or button does (a toggle changes its state): through the
    // command boundary, then the enabled rules again and `afterEachCommand`. A disabled command does
    // nothing.
    void trigger(const QString &id);
    // After every command (the counter hands the keyboard back to the entry field).
    std::function<void()> afterEachCommand;

    // Administrator-only commands are visible exactly to the administrator.
    void showAdministratorCommands(bool administrator);
    // Whether the logged-in user's rights take the command away (its path answers 1). Asked of the
    // session each time, through the same gate as every window's commands: a new login applies at
    // once, and no rule of the command enables it while it is denied.
    bool isDenied(const QString &id) const;
    // Enables each command by its permission and its own rule as they are now.
    void updateEnabled();

    static QString notAvailableText() { return QStringLiteral("Bu bölüm bu sürümde henüz kullanılamıyor."); }

private:
    struct Built {
        QPointer<QAction> action;
        QPointer<QToolButton> button;
        QPointer<QMenu> menu;
    };
    void run(const QString &id);
    void execute(const Command &command);
    const Built *built(const QString &id) const;
    void buildCommand(size_t index);

    session::AppContext &m_context;
    WindowRegistry &m_windows;
    std::vector<Command> m_commands;
    std::vector<Built> m_built; // parallel to m_commands once built
    QPointer<QToolBar> m_toolbar;
    QPointer<QAction> m_before;
    bool m_isBuilt = false;
    ui::PermissionGate *m_gate = nullptr;
};

} // namespace zelvio::app
