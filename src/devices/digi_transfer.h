#pragma once

#include <QByteArray>
#include <QString>

namespace zelvio {
class Prompter;
}
namespace zelvio::platform {
class ProgramRunner;
}

namespace zelvio::devices {

// The two transfer programs of the Digi SM-300 scales and the files through which we talk to them,
// all in the program's folder:
//   GTCP80 digism80.ter        converts our product file into "tcp.dat"
//   tcpsm300 f25 <port>        sends "sm<port>f25.dat" (a copy of "tcp.dat") to the scale and
//                              leaves its result as a whole number in "retvals"
inline constexpr const char16_t *kGtcpProgram = u"GTCP80.exe";
inline constexpr const char16_t *kTcpSmProgram = u"tcpsm300.exe";
inline constexpr const char16_t *kTcpDatFileName = u"tcp.dat";
inline constexpr const char16_t *kRetvalsFileName = u"retvals";
inline constexpr const char16_t *kErrorFileName = u"error";

QString digiPortFileName(const QString &port); // "sm" + port + "f25.dat"

// The executable for a transfer program named `windowsName` ("GTCP80.exe") in `programDir`: the
// file of that name when it can be run, otherwise the name without ".exe" (on this system usually a
// small wrapper), otherwise the documented name, whose failure to start the runner then reports.
QString transferProgramPath(const QString &programDir, const QString &windowsName);

struct DigiResultMessage {
    enum Kind { None, Information, Error } kind = None;
    QString text;
};

// The message for a result code of "retvals"; codes outside the table, and -4, show nothing.
DigiResultMessage digiResultMessage(int code);

// What "retvals" says: blanks and line breaks around the number are ignored; an empty file shows
// nothing; a text that is not a whole number is reported as unreadable rather than taken for a
// result.
DigiResultMessage digiRetvalsMessage(const QByteArray &retvals);

// Steps after "digism80.ter" has been written: delete the old results, run the converter and wait,
// check and copy "tcp.dat", run the sender and wait, report its result. The window keeps painting
// while the programs run (the runner's own loop). A program that cannot start is reported by the
// runner and the transfer goes on to its file checks; a missing "tcp.dat" ends it before the scale
// is contacted.
void runDigiTransfer(const QString &programDir, const QString &port, platform::ProgramRunner &runner,
                     Prompter &prompter);

} // namespace zelvio::devices
