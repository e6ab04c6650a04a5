/*
 * Sends the product file to a Digi scale by running two outside programs in turn and passing files
 * between them in the program folder. runDigiTransfer() drives the whole path and stops as soon as
 * a step leaves nothing for the next to work on; the helpers find the executables, clear old files
 * and turn the sender's code into a message. Outcomes go to the prompter, since nothing is
 * returned to the caller. The product file must already be in the folder, because it is only named
 * here, not written.
 */
#include "devices/digi_transfer.h"

#include "devices/digi_sm300_file.h"
#include "devices/export_file.h"
#include "devices/scale_export_messages.h"
#include "platform/program_runner.h"
#include "util/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zelvio::devices {

namespace {

struct CodeText {
    int code;
    DigiResultMessage::Kind kind;
    const char16_t *text;
};

// The sender's result codes. -4 is in its table without a text: nothing is shown for it.
constexpr CodeText kResultTexts[] = {
    {0, DigiResultMessage::Information, u"Terazi transfer işlemi tamamlanmıştır"},
    {-1, DigiResultMessage::Error, u"Giriş / Çıkış dosyası açılamıyor."},
    {-2, DigiResultMessage::Error, u"Giriş dosyası okunamadı."},
    {-3, DigiResultMessage::Error, u"Çıkış dosyasına yazılamadı."},
    {-5, DigiResultMessage::Error, u"Terazi ile bağlantı kurulamadı"},
    {-6, DigiResultMessage::Error, u"Teraziden veri alınamadı"},
    {-7, DigiResultMessage::Error, u"Teraziye veri gönderilemedi"},
    {-8, DigiResultMessage::Error, u"Terazi tarafından okuma hatası döndü"},
    {-9, DigiResultMessage::Error, u"Terazi tarafından yazma hatası döndü"},
    {-10, DigiResultMessage::Error, u"Terazi tarafından hiç kayıt yok mesajı döndü."},
    {-11, DigiResultMessage::Error, u"Terazi tarafından boş alan yok mesajı döndü"},
    {-12, DigiResultMessage::Error, u"Terazi tarafından tanımlanamayan hata mesajı döndü"},
};

// A message of kind None falls through both tests, which is how an empty result, -4 or an unknown
// code stays silent.
void show(Prompter &prompter, const DigiResultMessage &m)
{
    if (m.kind == DigiResultMessage::Information)
        prompter.normalMessage(m.text);
    else if (m.kind == DigiResultMessage::Error)
        prompter.errorMessage(m.text);
}

// Deletes a result file of an earlier run. One that stays would be taken for this run's result,
// so a file that cannot be deleted ends the transfer.
bool removeStale(const QDir &dir, const QString &name, Prompter &prompter)
{
    // An empty reason also covers a file that was never there, so a first run passes.
    const QString reason = removeExportFile(dir.filePath(name));
    if (reason.isEmpty())
        return true;
    prompter.errorMessage(QString::fromUtf16(kFileDeleteFailedMessage).arg(name, reason));
    return false;
}

// Runs one transfer program in the program folder and waits. False when it died before finishing,
// which is reported here; a failed start has already been reported by the runner, and the caller
// goes on to its file checks.
bool run(platform::ProgramRunner &runner, const QString &programDir, const QString &name, const QStringList &arguments,
         Prompter &prompter)
{
    const platform::ProgramResult r = runner.runAndWait(transferProgramPath(programDir, name), arguments, programDir);
    if (r.outcome == platform::ProgramResult::Outcome::Crashed) {
        prompter.errorMessage(QString::fromUtf16(kProgramCrashedMessage).arg(name));
        return false;
    }
    // True therefore does not prove that the program ran; the caller has to look for its output.
    return true;
}

} // namespace

QString digiPortFileName(const QString &port)
{
    return QStringLiteral("sm") + port + QStringLiteral("f25.dat");
}

QString transferProgramPath(const QString &programDir, const QString &windowsName)
{
    const QDir dir(programDir);
    QString bare = windowsName;
    if (bare.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        bare.chop(4);
    // The full name is tried first, so "GTCP80.exe" wins over "GTCP80" when both can be run.
    // isFile() keeps a folder of that name from being picked, since folders can count as
    // executable too.
    for (const QString &name : {windowsName, bare}) {
        const QFileInfo info(dir.filePath(name));
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QFileInfo(dir.filePath(windowsName)).absoluteFilePath();
}

DigiResultMessage digiResultMessage(int code)
{
    for (const CodeText &c : kResultTexts) {
        if (c.code == code)
            return {c.kind, QString::fromUtf16(c.text)};
    }
    return {};
}

DigiResultMessage digiRetvalsMessage(const QByteArray &retvals)
{
    const QByteArray text = retvals.trimmed();
    if (text.isEmpty())
        return {};
    bool ok = false;
    // toInt() returns 0 when it fails, and 0 is also the code for success, so ok must be tested
    // before the code is used: a text such as "abc" would otherwise be shown as a completed
    // transfer.
    const int code = text.toInt(&ok);
    if (!ok)
        return {DigiResultMessage::Error, QString::fromUtf16(kRetvalsUnreadableMessage).arg(QString::fromLatin1(text.left(40)))};
    return digiResultMessage(code);
}

void runDigiTransfer(const QString &programDir, const QString &port, platform::ProgramRunner &runner, Prompter &prompter)
{
    const QDir dir(programDir);
    const QString tcpDat = QString::fromUtf16(kTcpDatFileName);
    const QString retvals = QString::fromUtf16(kRetvalsFileName);
    // Both files go before the converter starts: a leftover tcp.dat would pass the check below and
    // send an earlier run's products.
    if (!removeStale(dir, retvals, prompter) || !removeStale(dir, tcpDat, prompter))
        return;

    const QString gtcp = QString::fromUtf16(kGtcpProgram);
    if (!run(runner, programDir, gtcp, {QString::fromUtf16(kDigiSm300FileName)}, prompter))
        return;
    // This also catches a converter that could not start, since run() returns true for it.
    if (!QFileInfo(dir.filePath(tcpDat)).isFile()) {
        prompter.errorMessage(QString::fromUtf16(kTcpDatMissingMessage));
        return;
    }

    const QString portFile = digiPortFileName(port);
    QFile converted(dir.filePath(tcpDat));
    if (!converted.open(QIODevice::ReadOnly)) {
        prompter.errorMessage(QString::fromUtf16(kFileWriteFailedMessage).arg(portFile, converted.errorString()));
        return;
    }
    const QByteArray bytes = converted.readAll();
    converted.close();
    // The port's file is replaced only once the copy is complete, so the sender is not started on
    // a half-written one.
    if (const QString reason = saveExportFile(dir.filePath(portFile), bytes); !reason.isEmpty()) {
        prompter.errorMessage(QString::fromUtf16(kFileWriteFailedMessage).arg(portFile, reason));
        return;
    }

    const QString tcpSm = QString::fromUtf16(kTcpSmProgram);
    // Called directly instead of through run(), because a crash must not end the transfer yet: the
    // result file is looked at first, and a code found there is reported whatever the outcome. The
    // port is used both as an argument and in the file name, so port "3" goes with "sm3f25.dat".
    const platform::ProgramResult sent =
        runner.runAndWait(transferProgramPath(programDir, tcpSm), {QStringLiteral("f25"), port}, programDir);

    QFile result(dir.filePath(retvals));
    if (!result.exists()) {
        // The sender leaves no result when all went well, but a sender that never ran or died on
        // the way has not sent anything either.
        if (sent.outcome == platform::ProgramResult::Outcome::Crashed)
            prompter.errorMessage(QString::fromUtf16(kProgramCrashedMessage).arg(tcpSm));
        else if (sent.finished())
            prompter.normalMessage(QString::fromUtf16(kTransferDoneMessage));
        return;
    }
    if (!result.open(QIODevice::ReadOnly)) {
        prompter.errorMessage(QString::fromUtf16(kRetvalsUnreadableMessage).arg(result.errorString()));
        return;
    }
    show(prompter, digiRetvalsMessage(result.readAll()));
}

} // namespace zelvio::devices
