#pragma once

#include "datastore/connection_settings.h"

namespace zelvio::datastore {

// The connection settings live in "Baglanti.ini" beside the program:
//   [Baglanti]
//   Veritabani=Kavrena        database name
//   Mod=0                     0 = embedded server in the program folder, 1 = MariaDB server
//   Sunucu=127.0.0.1          server mode: host
//   Port=3306                 server mode: port
//   Kullanici=zelvio          server mode: user name
//   SecenekDosyasi=...        server mode: MariaDB option file holding the password ([zelvio] password=…)
// Missing keys keep their defaults; a missing file means the embedded server and "Kavrena".
QString connectionFilePath(const QString &programDir);
ConnectionSettings loadConnectionSettings(const QString &programDir);
// Writes `database` as "Veritabani" (the file is made when missing; its other keys stay). The program
// reads the file at start-up, so the change takes effect at the next start. Throws FileError.
void saveDatabaseName(const QString &programDir, const QString &database);

} // namespace zelvio::datastore
