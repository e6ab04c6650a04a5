/*
 * Ties the ini-file and program calls to one program folder. iniPath() turns a file name into a
 * path there before the util functions read or write it, and the runner is handed the same folder
 * with each program. The prompter and runner are held by reference and must outlive this object.
 */
#include "ui/velko_util.h"
#include "platform/program_runner.h"

#include <QFileInfo>

namespace zelvio::ui {

TVelkoUtil::TVelkoUtil(Prompter &prompter, platform::ProgramRunner &runner, const QString &programDir)
    : m_prompter(prompter), m_runner(runner), m_dir(programDir)
{
}

QString TVelkoUtil::iniPath(const QString &fname) const
{
    // Callers name a file by its base name; a name that tries to leave the program folder stays in it.
    const QString base = QFileInfo(fname).fileName();
    // "../x/ayar" gives "ayar.ini" in the folder; "AYAR.INI" keeps its own ending.
    return QDir(m_dir).filePath(base.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive) ? base : base + QStringLiteral(".ini"));
}

QString TVelkoUtil::load_inifile(const QString &fname, const QString &section, const QString &key,
                                 const QString &defaultValue) const
{
    return util::load_inifile(iniPath(fname), section, key, defaultValue);
}

void TVelkoUtil::save_inifile(const QString &fname, const QString &section, const QString &key, const QString &value) const
{
    util::save_inifile(iniPath(fname), section, key, value);
}

int TVelkoUtil::ShellExecute_AndWait(const QString &FileName, const QStringList &Params)
{
    const platform::ProgramResult r = m_runner.runAndWait(FileName, Params, m_dir);
    // An ended program's own exit code is passed on, even when it is not zero.
    return r.outcome == platform::ProgramResult::Outcome::Finished ? r.exitCode : -1;
}

bool TVelkoUtil::IsWordInstalled() const { return m_runner.isWordInstalled(); }

} // namespace zelvio::ui
