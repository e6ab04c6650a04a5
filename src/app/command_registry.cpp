/*
 * Turns a table of commands into actions, menus and toolbar buttons, and runs them. add() checks
 * an entry and registers it with the permission gate; build() then creates the Qt objects for the
 * whole table, and later additions are built one by one. m_commands and m_built match by index,
 * while the id links a command to its gate entry. A key, menu item or button fires the action,
 * whose signal reaches run(); that applies the checks and calls execute() inside
 * session::runCommand().
 */
#include "app/command_registry.h"
#include "app/window_registry.h"

#include "session/app_context.h"
#include "session/run_command.h"
#include "ui/menu_button.h"
#include "ui/permission_gate.h"
#include "util/prompter.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

namespace zelvio::app {

CommandRegistry::CommandRegistry(session::AppContext &context, WindowRegistry &windows, QObject *parent)
    : QObject(parent), m_context(context), m_windows(windows), m_gate(new ui::PermissionGate(context.session(), this))
{
}

CommandRegistry::~CommandRegistry() = default;

// The checks throw before anything is stored, so a refused command leaves the table and the gate
// as they were. Ids must be unique because each lookup goes by id and takes the first match.
void CommandRegistry::add(Command command)
{
    if (command.id.isEmpty() || find(command.id))
        throw std::logic_error("command without an id or listed twice: " + command.id.toStdString());
    if (!command.parent.isEmpty()) {
        const Command *parent = find(command.parent);
        if (!parent || !parent->isMenu)
            throw std::logic_error("command in a menu not added yet: " + command.id.toStdString());
    }
    if (command.onScreen && (command.isMenu || !command.parent.isEmpty()))
        throw std::logic_error("a command of the counter screen in a menu: " + command.id.toStdString());
    // Comes before the move below, which takes the command's strings and functions away.
    m_gate->add(command.id, command.permission, {}, command.enabled);
    m_commands.push_back(std::move(command));
    if (m_isBuilt) {
        // buildCommand() writes into the entry at the same index, so it has to exist first.
        m_built.emplace_back();
        buildCommand(m_commands.size() - 1);
        updateEnabled();
    }
}

const Command *CommandRegistry::find(const QString &id) const
{
    for (const Command &c : m_commands) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

// m_built is empty until build() has run, hence the second bound: before that, action(), button()
// and menu() answer null.
const CommandRegistry::Built *CommandRegistry::built(const QString &id) const
{
    for (size_t i = 0; i < m_commands.size() && i < m_built.size(); ++i) {
        if (m_commands[i].id == id)
            return &m_built[i];
    }
    return nullptr;
}

QAction *CommandRegistry::action(const QString &id) const
{
    const Built *b = built(id);
    return b ? b->action.data() : nullptr;
}

QToolButton *CommandRegistry::button(const QString &id) const
{
    const Built *b = built(id);
    return b ? b->button.data() : nullptr;
}

QMenu *CommandRegistry::menu(const QString &id) const
{
    const Built *b = built(id);
    return b ? b->menu.data() : nullptr;
}

void CommandRegistry::build(QToolBar &toolbar, QAction *before)
{
    m_toolbar = &toolbar;
    m_before = before;
    m_built.assign(m_commands.size(), Built{});
    m_isBuilt = true;
    // Table order suffices: add() accepts an item only after its menu, so the menu is already
    // built when the item looks it up.
    for (size_t i = 0; i < m_commands.size(); ++i)
        buildCommand(i);
    updateEnabled();
}

void CommandRegistry::buildCommand(size_t i)
{
    QToolBar &toolbar = *m_toolbar;
    QWidget *owner = toolbar.window();
    const Command &c = m_commands[i];
    Built &b = m_built[i];
    QMenu *parentMenu = c.parent.isEmpty() ? nullptr : menu(c.parent);

    if (c.isMenu) {
        b.menu = parentMenu ? parentMenu->addMenu(c.caption) : new QMenu(c.caption, owner);
        b.menu->setObjectName(c.id);
        b.action = b.menu->menuAction();
        // addMenu() has already appended the sub-menu, so the separator is inserted in front of
        // it. A plain item gets its separator before it is added.
        if (parentMenu && c.separatorBefore)
            parentMenu->insertSeparator(b.action);
    } else {
        b.action = new QAction(c.caption, owner);
        b.action->setCheckable(c.checkable);
        // Captured as a copy: a later add() may move the elements of m_commands, and a reference
        // into them would dangle.
        const QString id = c.id;
        connect(b.action, &QAction::triggered, this, [this, id] { run(id); });
        if (parentMenu) {
            if (c.separatorBefore)
                parentMenu->addSeparator();
            parentMenu->addAction(b.action);
        }
    }
    b.action->setObjectName(c.id);
    b.action->setData(c.data);
    // The toolbar button shows its action, so the action alone carries the permission.
    m_gate->addControl(c.id, b.action);
    if (!c.key.isEmpty()) {
        b.action->setShortcut(c.key);
        // The window owns the shortcut, so it works while the menu is closed.
        owner->addAction(b.action);
    }
    // Hidden until showAdministratorCommands(true) is called.
    if (c.administratorOnly)
        b.action->setVisible(false);

    if (c.parent.isEmpty() && !c.onScreen) {
        b.button = new QToolButton(&toolbar);
        b.button->setObjectName(c.id);
        // The menu before the default action: given the other way round, the button drops both
        // while it takes the menu's action a second time.
        if (c.isMenu)
            b.button->setMenu(b.menu);
        b.button->setDefaultAction(b.action);
        if (c.isMenu) {
            b.button->setPopupMode(QToolButton::InstantPopup);
            ui::forgetHoverWhenMenuCloses(*b.button);
        }
        // A click leaves the keyboard focus where it was.
        b.button->setFocusPolicy(Qt::NoFocus);
        // Null when none was given or the action has since been deleted; the button then goes to
        // the end.
        if (m_before)
            toolbar.insertWidget(m_before, b.button);
        else
            toolbar.addWidget(b.button);
    }
}

void CommandRegistry::trigger(const QString &id)
{
    // Through the action once it is built, so that a toggle changes its state as a key press does.
    if (QAction *a = action(id); a && !find(id)->isMenu) {
        a->trigger();
        return;
    }
    // Reached before the command is built, or for a menu or unknown id, which run() ignores.
    run(id);
}

void CommandRegistry::run(const QString &id)
{
    const Command *c = find(id);
    if (!c || c->isMenu)
        return;
    // Before build() there is no action, and the gate check below decides alone.
    if (QAction *a = action(id); a && !a->isEnabled())
        return;
    // Hidden is not enough for the administrator's commands: they run for the administrator only.
    if (c->administratorOnly && !m_context.session().user().administrator)
        return;
    // Checked again here: trigger() is also called directly, and a rule may have changed since.
    if (!m_gate->enabled(id))
        return;
    session::runCommand(m_context, [this, c] { execute(*c); });
    // The command may have changed what the rules depend on, so they are read again before
    // afterEachCommand is called.
    updateEnabled();
    if (afterEachCommand)
        afterEachCommand();
}

// `run` takes precedence over `window`. When there is no `run` and no window opens, the message is
// shown and `after` is skipped; an exception from either skips it too.
void CommandRegistry::execute(const Command &c)
{
    if (c.run) {
        c.run();
    } else if (c.window.isEmpty() || !m_windows.open(c.window)) {
        m_context.prompter().normalMessage(notAvailableText());
        return;
    }
    if (c.after)
        c.after();
}

// Changes only actions that exist now and does not remember the choice: an administrator's command
// built later starts hidden until the next call.
void CommandRegistry::showAdministratorCommands(bool administrator)
{
    for (const Command &c : m_commands) {
        if (!c.administratorOnly)
            continue;
        if (QAction *a = action(c.id))
            a->setVisible(administrator);
    }
}

bool CommandRegistry::isDenied(const QString &id) const { return !m_gate->allows(id); }

void CommandRegistry::updateEnabled() { m_gate->update(); }

} // namespace zelvio::app
