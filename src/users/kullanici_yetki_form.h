#pragma once

#include "users/permission_store.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelvio {
class Prompter;
}
namespace zelvio::datastore {
class TDM;
}

namespace zelvio::users {

// The permission editor, and the holder of the permissions that every window tests through
// SetYetki. The start-up calls Reset for the logged-in user; the user list opens the editor for the
// user it shows (only the administrator gets there, and the administrator's tests never read the
// tree).
class TKullaniciYetki_Form : public QDialog {
    Q_OBJECT
public:
    TKullaniciYetki_Form(datastore::TDM &dm, Prompter &prompter, QWidget *parent = nullptr);

    // Loads the tree for the current mqKullanici row and shows it. Throws InvalidPermissionData
    // (after building what could be placed) when rows are left over.
    void Reset();
    int SetYetki(const QString &cap) const { return m_store.SetYetki(cap); }
    void setLoginUserName(const QString &name) { m_store.setLoginUserName(name); }

    PermissionStore &store() { return m_store; }

    // Reloads the tree (reporting leftover rows) and shows the editor modally.
    int Giris();

    void btnKaydetClick();
    void btnVazgecClick();

    QTreeWidget *TreeYetki = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *btnVazgec = nullptr;

    void done(int result) override;

private:
    void itemTicked(QTreeWidgetItem *item, int column);

    datastore::TDM &m_dm;
    Prompter &m_prompter;
    PermissionStore m_store;
};

} // namespace zelvio::users
