#pragma once

#include <QString>

namespace zelvio::datastore {
class Dataset;
class TDM;
} // namespace zelvio::datastore

namespace zelvio::users {

// The password in the form that is hashed on the user card: trimmed and in Turkish upper case, the
// same form the login hashes what is typed there, so whatever letters a user chose, that user can
// log in with them.
QString cardPassword(const QString &typed);

// Saves the row being inserted or edited in `users` (mqKullanici), the password given as typed.
// When an edit renames the user, the user's permission rows follow the new name in the same
// transaction; otherwise they would be lost to the user and wait for whoever is created next
// under the old name. A database error has been shown and arrives as datastore::SilentAbort, with
// the row still being edited.
void saveUserRow(datastore::TDM &dm, datastore::Dataset &users, const QString &typedPassword);

// Deletes the current user of `users` together with the user's permission rows (those first),
// all or nothing.
void deleteUserRow(datastore::TDM &dm, datastore::Dataset &users);

} // namespace zelvio::users
