/*
 * Shows one user's permissions as a tree of check boxes and saves the ticks on request. Giris
 * loads the user into the form's own PermissionStore, fills the widget from it and runs the
 * dialog. The store's tree is the master copy: a tick is applied there first, and the widget is
 * then redrawn from it, so parents and children follow the tree's rules. Saving writes the store,
 * not the widget.
 */
#include "users/ui/kullanici_yetki_form.h"
#include "users/ui/permission_tree_widget.h"

#include "datastore/dm.h"
#include "datastore/errors.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "util/prompter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zelvio::users {

TKullaniciYetki_Form::TKullaniciYetki_Form(session::AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_store(context.dm())
{
    setObjectName(QStringLiteral("TKullaniciYetki_Form"));
    setWindowTitle(QStringLiteral("Kullanıcı Yetkileri"));
    setModal(true);
    resize(420, 560);

    TreeYetki = new QTreeWidget(this);
    TreeYetki->setObjectName(QStringLiteral("TreeYetki"));
    TreeYetki->setColumnCount(1);
    TreeYetki->header()->hide();
    TreeYetki->setUniformRowHeights(true);

    btnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    // With auto-default off for both buttons the dialog has no default button, so Enter in the
    // tree neither saves nor closes.
    btnKaydet->setAutoDefault(false);
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    btnVazgec->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnKaydet);
    buttons->addWidget(btnVazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TreeYetki);
    layout->addLayout(buttons);

    connect(TreeYetki, &QTreeWidget::itemChanged, this, &TKullaniciYetki_Form::itemTicked);
    connect(btnKaydet, &QPushButton::clicked, this, &TKullaniciYetki_Form::btnKaydetClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TKullaniciYetki_Form::btnVazgecClick);

    // The test answers for whoever is logged in.
    const auto followLogin = [this] { m_store.setLoginUserName(m_context.session().user().name); };
    // Called once by hand for the user already logged in, since the signal reports just the
    // changes that come after the connection.
    followLogin();
    connect(&m_context.session(), &session::Session::userChanged, this, followLogin);
}

void TKullaniciYetki_Form::Reset(const QString &userName)
{
    try {
        m_store.Reset(userName);
    } catch (const InvalidPermissionData &) {
        // The widget is filled before the exception goes on, so it shows the rows that could be
        // placed and not the previous user's tree.
        fillTreeWidget(m_store.tree(), TreeYetki);
        throw;
    }
    fillTreeWidget(m_store.tree(), TreeYetki);
}

int TKullaniciYetki_Form::Giris(const QString &userName)
{
    // Unplaced rows are reported and the dialog still opens with the rest. After a database error
    // there is nothing to edit, so the window is not shown and the caller gets Rejected.
    try {
        Reset(userName);
    } catch (const InvalidPermissionData &e) {
        m_context.prompter().errorMessage(e.text());
    } catch (const datastore::SilentAbort &) {
        return Rejected;
    }
    TreeYetki->setFocus();
    if (TreeYetki->topLevelItemCount() > 0)
        TreeYetki->setCurrentItem(TreeYetki->topLevelItem(0));
    return exec();
}

void TKullaniciYetki_Form::itemTicked(QTreeWidgetItem *item, int column)
{
    if (column != 0)
        return;
    // The item must lead to a node of the tree now loaded; any other index is ignored before
    // node() uses it unchecked.
    const int index = nodeOfItem(item);
    if (index < 0 || index >= m_store.tree().size())
        return;
    const int ticked = stateOfCheck(item->checkState(0));
    if (ticked == m_store.tree().node(index).state)
        return; // a caption or a repaint, not a tick
    // The tree takes the tick before the widget is redrawn. If redrawing an item sends itemChanged
    // again, its check already agrees with the tree and the comparison above ends that call, so
    // the two cannot keep triggering each other.
    m_store.tree().setChecked(index, ticked);
    showTreeStates(m_store.tree(), TreeYetki);
}

void TKullaniciYetki_Form::btnKaydetClick()
{
    // runCommand returning false keeps the dialog open. accept() is reached only after a completed
    // save.
    if (!session::runCommand(m_context, [this] { m_store.save(); }))
        return; // the reason has been shown; the ticks stay for another try
    accept();
}

void TKullaniciYetki_Form::btnVazgecClick() { reject(); }

// accept(), reject(), Esc and the window's close button all end up here, which makes it the one
// place to release the shared query, whichever way the dialog ends.
void TKullaniciYetki_Form::done(int result)
{
    m_context.dm().mqYetki->close();
    QDialog::done(result);
}

} // namespace zelvio::users
