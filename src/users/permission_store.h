#pragma once

#include "session/session.h"
#include "users/permission_tree.h"

#include <QString>
#include <stdexcept>

namespace zelvio::datastore {
class Params;
class TDM;
} // namespace zelvio::datastore

namespace zelvio::users {

// Permission rows that could not all be placed in the tree ("Geçersiz veri algılandı!"). Thrown
// after the tree has been built from the rows that could be placed, so the permission test still
// works for them; paths of the unplaced nodes answer 0 (allowed).
class InvalidPermissionData : public std::runtime_error {
public:
    InvalidPermissionData();
    QString text() const;
};

// The permissions of one user in memory, loaded from the permission query, tested by path and saved
// back. The start-up loads the logged-in user's; the editor reloads it for the user it edits.
class PermissionStore {
public:
    explicit PermissionStore(datastore::TDM &dm);

    // The name typed in the login window; the administrator is recognised from it.
    void setLoginUserName(const QString &name) { m_loginUser = name; }
    QString loginUserName() const { return m_loginUser; }

    // The permission test: 0 for the administrator; otherwise the state of the node whose path is
    // `cap` (Turkish upper case), or 0 when no node has that path. Exactly 1 means denied.
    int SetYetki(const QString &cap) const;
    static bool denied(int answer) { return answer == state::NotGranted; }

    // Loads the tree of `userName`: the permission query opened with USER set to the name in
    // Turkish upper case, and the tree rebuilt. Throws InvalidPermissionData after building when rows
    // were left over.
    void Reset(const QString &userName);
    // Rebuilds the tree from mqYetki's rows as they stand.
    bool rebuildFromQuery();

    // The user whose tree is loaded (upper case).
    QString user() const { return m_user; }
    PermissionTree &tree() { return m_tree; }
    const PermissionTree &tree() const { return m_tree; }

    // Replaces the user's rows with one row per node, in tree order, with the node's current
    // state, in one execution inside a transaction. A database error has been shown by the data
    // module and arrives as datastore::SilentAbort, with nothing changed.
    void save();

    // The save script and its values: the user as :U, each node's id and state as :IDn and :Sn.
    static QString saveScript(const PermissionTree &tree, const QString &user, datastore::Params &params);

private:
    datastore::TDM &m_dm;
    PermissionTree m_tree;
    QString m_user;
    QString m_loginUser;
};

// The logged-in user's permission test, as the session keeps it: the user's rows read once into a
// store of its own. The editor's store loads whichever user it edits, so the session must never
// answer from it. Rows that could not be placed leave their message in `invalidData` (what could be
// placed still counts, the rest reads as allowed).
session::PermissionTest loadLoginPermissions(datastore::TDM &dm, const QString &loginName, QString *invalidData);

} // namespace zelvio::users
