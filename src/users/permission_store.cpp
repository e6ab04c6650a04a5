/*
 * Loads one user's permission rows through the shared mqYetki query into a PermissionTree, answers
 * permission questions by path from that tree, and writes it back as a complete replacement of the
 * user's rows. Reset must come before the tree is asked or saved, because it sets both the user
 * and the tree. For the session, a separate store is loaded once and wrapped in a function, so
 * later use of the shared query does not affect its answers.
 */
#include "users/permission_store.h"
#include "users/users_texts.h"

#include "datastore/dm.h"
#include "util/turkish_text.h"

#include <memory>

namespace zelvio::users {

InvalidPermissionData::InvalidPermissionData() : std::runtime_error(text::invalidPermissionData().toStdString()) {}

QString InvalidPermissionData::text() const { return text::invalidPermissionData(); }

PermissionStore::PermissionStore(datastore::TDM &dm) : m_dm(dm) {}

int PermissionStore::SetYetki(const QString &cap) const
{
    // Tested before the tree, so the administrator's answer does not depend on which rows are
    // loaded; 0 differs from NotGranted (1), so denied() is false for it.
    if (isAdministrator(m_loginUser))
        return 0;
    return m_tree.stateOf(cap);
}

void PermissionStore::Reset(const QString &userName)
{
    const QString user = util::UpperCaseEx(userName.trimmed());
    m_user = user;

    datastore::Dataset &query = *m_dm.mqYetki;
    // Closed first so that open() runs the query afresh with the new USER value instead of keeping
    // the previous user's rows.
    query.close();
    query.params().set(QStringLiteral("USER"), user);
    query.open();
    if (!rebuildFromQuery())
        throw InvalidPermissionData();
}

bool PermissionStore::rebuildFromQuery()
{
    const datastore::Dataset &query = *m_dm.mqYetki;
    const int idCol = query.fieldIndex(QStringLiteral("YETKI_ID"));
    const int levelCol = query.fieldIndex(QStringLiteral("YETKI_LEVEL"));
    const int stateCol = query.fieldIndex(QStringLiteral("YETKI_DURUM"));
    const int captionCol = query.fieldIndex(QStringLiteral("YETKI_ADI"));
    std::vector<PermissionRow> rows;
    rows.reserve(size_t(query.recordCount()));
    for (int r = 0; r < query.recordCount(); ++r) {
        PermissionRow row;
        // toInt() turns a null value into 0, and a YETKI_LEVEL of 0 makes the row a top node.
        row.id = query.value(r, idCol).toInt();
        row.parentId = query.value(r, levelCol).toInt();
        row.state = query.value(r, stateCol).toInt();
        row.caption = query.value(r, captionCol).toString();
        rows.push_back(std::move(row));
    }
    return m_tree.build(rows);
}

// Two nodes with ids 10 and 11 give the delete, then two inserts using :ID0, :S0 and :ID1, :S1,
// with 10 and 11 as the values of ID0 and ID1. The names count positions, not node ids, so nodes
// sharing an id still get separate parameters. An empty tree yields the delete alone.
QString PermissionStore::saveScript(const PermissionTree &tree, const QString &user, datastore::Params &params)
{
    params.set(QStringLiteral("U"), user);
    QString sql = QStringLiteral("delete from kullanici_yetki where USER_REF = :U;");
    int n = 0;
    for (const int i : tree.treeOrder()) {
        const QString id = QStringLiteral("ID%1").arg(n);
        const QString st = QStringLiteral("S%1").arg(n);
        sql += QStringLiteral("\ninsert into kullanici_yetki (USER_REF, YETKI_REF, YETKI_DURUM) values (:U, :%1, :%2);")
                   .arg(id, st);
        params.set(id, tree.node(i).id);
        params.set(st, tree.node(i).state);
        ++n;
    }
    return sql;
}

void PermissionStore::save()
{
    // Before the first Reset there is no user to save for, so nothing is sent.
    if (m_user.isEmpty())
        return;
    datastore::Params params;
    const QString sql = saveScript(m_tree, m_user, params);
    // One execution, and all or nothing: a failure half-way must not leave the user with only some
    // of the rows, which would silently turn the missing ones into "not granted".
    datastore::Transaction t(m_dm.MyCon);
    m_dm.MyCon.execScript(sql, params);
    t.commit();
}

session::PermissionTest loadLoginPermissions(datastore::TDM &dm, const QString &loginName, QString *invalidData)
{
    auto store = std::make_shared<PermissionStore>(dm);
    store->setLoginUserName(loginName);
    try {
        store->Reset(loginName);
    } catch (const InvalidPermissionData &e) {
        if (invalidData)
            *invalidData = e.text();
    }
    // The rows are in the store now; the shared query is the editor's again.
    dm.mqYetki->close();
    std::shared_ptr<const PermissionStore> loaded = std::move(store);
    // The function shares ownership of the store, which therefore lives as long as any copy of the
    // function does. It is const from here on, so the answers stay as loaded.
    return [loaded](const QString &path) { return loaded->SetYetki(path); };
}

} // namespace zelvio::users
