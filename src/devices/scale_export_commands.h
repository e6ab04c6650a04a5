#pragma once

#include <QString>

namespace zelvio {
class Prompter;
}
namespace zelvio::datastore {
class Connection;
}
namespace zelvio::platform {
class ProgramRunner;
}

namespace zelvio::devices {

// The three commands of the "Teraziler" menu, free of windows. Each writes its product file into
// `programDir` (the program's folder) and tells the user through `prompter`; none throws for a file
// problem, which ends the export with a message and leaves no half file. Database errors take the
// connection's usual way (shown by the data module, then SilentAbort to the command boundary).
//
// With no weighed product, or no scale-barcode definition at all, each says
// "NPlu barkod tanımı veya bu tanıma uygun kayıt bulunamadı" and writes nothing.

// "SM300 (Digi)": asks for the scale's port (preset from Parametreler.ini in `programDir`), writes
// "digism80.ter", remembers the port and runs the two transfer programs from `programDir` through
// `runner`. Cancelling the port question writes and runs nothing.
void exportDigiSm300(datastore::Connection &connection, const QString &programDir, Prompter &prompter,
                     platform::ProgramRunner &runner);

// "LS-2 Serisi (Perkon)": writes "ls2615e.txt" for the user to take to the scale.
void exportPerkonLs2(datastore::Connection &connection, const QString &programDir, Prompter &prompter);

// "CAS Terazi": writes the sheet "Cas" as "cas.xlsx" for the scale's PC software. No spreadsheet
// program is involved, so the file is always .xlsx.
void exportCas(datastore::Connection &connection, const QString &programDir, Prompter &prompter);

QString parametersIniPath(const QString &programDir); // "Parametreler.ini" in `programDir`

} // namespace zelvio::devices
