#pragma once

#include "users/permission_store.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelvio::session {
class AppContext;
}

namespace zelvio::users {

// The permission editor: the user list opens it for the user it shows (only the administrator gets
// there). What the logged-in user may do is the session's own test (loadLoginPermissions), never this
// editor's store, which holds whichever user is being edited.
class TKullaniciYetki_Form : public QDialog {
    Q_OBJECT
public:
    explicit TKullaniciYetki_Form(session::AppContext &context, QWidget *parent = nullptr);

    // Loads the tree of `userName` and shows it. Throws InvalidPermissionData (after building what
    // could be placed) when rows are left over.
    void Reset(const QString &userName);

    PermissionStore &store() { return m_store; }

    // Reloads the tree of `userName` (reporting leftover rows) and shows the editor modally.
    int Giris(const QString &userName);

    void btnKaydetClick();
    void btnVazgecClick();

    QTreeWidget *TreeYetki = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *btnVazgec = nullptr;

    void done(int result) override;

private:
    void itemTicked(QTreeWidgetItem *item, int column);

    session::AppContext &m_context;
    PermissionStore m_store;
};

} // namespace zelvio::users
