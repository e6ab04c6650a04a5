#pragma once

#include "ui/form_binding.h"
#include "util/amount_words.h"
#include "util/date_text.h"
#include "util/digit_filters.h"
#include "util/file_copy.h"
#include "util/inifile.h"
#include "util/number_text.h"
#include "util/prompter.h"
#include "util/turkish_text.h"
#include "util/variant_numbers.h"
#include "util/version.h"

#include <QDir>
#include <QWidget>

namespace zelvio::platform {
class ProgramRunner;
}

namespace zelvio::ui {

// The one utility object every window reaches: the message boxes, the number, text, date, ini and
// file helpers, the form-to-record binding and starting another program. It holds nothing of its
// own; each call goes to the layer that does the work, so the rules are tested there once.
class TVelkoUtil {
public:
    TVelkoUtil(Prompter &prompter, platform::ProgramRunner &runner, const QString &programDir);

    // Message boxes: an error, an information, a yes/no question (true only for Yes), and an
    // information that closes by itself after `sure` milliseconds.
    void ErrorMesaj(const QString &Bilgi) { m_prompter.errorMessage(Bilgi); }
    void NormalMesaj(const QString &Bilgi) { m_prompter.normalMessage(Bilgi); }
    bool Mesaj(const QString &Bilgi) { return m_prompter.question(Bilgi); }
    void mesajTimeOut(const QString &Bilgi, int sure) { m_prompter.timedMessage(Bilgi, sure); }

    static double StripThousandSep(const QString &t) { return util::StripThousandSep(t); }
    static QString FormatFloat(const QString &v) { return util::FormatFloat(v); }
    static QString FormatFloatE(double v) { return util::FormatFloatE(v); }
    static double NumToNum(double v, int digits) { return util::NumToNum(v, digits); }
    static QString NumToStr(double v, int digits) { return util::NumToStr(v, digits); }
    static QString RoundToNearestStr(double v, int digits) { return util::RoundToNearestStr(v, digits); }
    static QString rakyazf(util::Money tutar) { return util::rakyazf(tutar); }
    static double VarToDouble(const QVariant &v) { return util::VarToDouble(v); }
    static int VarToInt(const QVariant &v) { return util::VarToInt(v); }
    static bool Sayi_Kontrol(const QString &t) { return util::Sayi_Kontrol(t); }
    static QString SadeceSayi(const QString &t) { return util::SadeceSayi(t); }
    static QString SadeceSayiTerazi(const QString &t) { return util::SadeceSayiTerazi(t); }
    static qint32 CalcStrChecksum(const QString &t, bool zerobased) { return util::CalcStrChecksum(t, zerobased); }
    static QString TarihRotate(const QString &v) { return util::TarihRotate(v); }
    static QString UpperCaseEx(const QString &t) { return util::UpperCaseEx(t); }
    static QString StripHotkeyChange(const QString &t) { return util::StripHotkeyChange(t); }
    static QString StringToWideString(const QByteArray &t, int codePage) { return util::StringToWideString(t, codePage); }
    static QString GetVersion() { return util::GetVersion(); }
    static void CopyFile(const QString &from, const QString &to) { util::CopyFile(from, to); }

    // Ini files are named by their base name and live in the program folder.
    QString load_inifile(const QString &fname, const QString &section, const QString &key,
                         const QString &defaultValue = QStringLiteral("-1")) const;
    void save_inifile(const QString &fname, const QString &section, const QString &key, const QString &value) const;

    static void FieldValueReset(QWidget *form) { ui::FieldValueReset(form); }
    static void FieldValueToScreenTransfer(QWidget *form, datastore::Dataset &q) { ui::FieldValueToScreenTransfer(form, q); }
    static void ScreenToFieldValueTransfer(QWidget *form, datastore::Dataset &q) { ui::ScreenToFieldValueTransfer(form, q); }

    // Runs a program (never through a shell) and returns when it has ended; the window keeps painting.
    // A program that cannot start is reported to the user and gives -1.
    int ShellExecute_AndWait(const QString &FileName, const QStringList &Params);
    bool IsWordInstalled() const;

    // A second, independent window of the same class, at the same place (the product picker opens
    // the product list this way). The window's own constructor builds it; `args` are its arguments.
    template <typename Form, typename... Args>
    static Form *FormClone(const Form &form, Args &&...args)
    {
        auto *copy = new Form(std::forward<Args>(args)...);
        copy->move(form.pos());
        return copy;
    }

    QString programDir() const { return m_dir; }

private:
    QString iniPath(const QString &fname) const;

    Prompter &m_prompter;
    platform::ProgramRunner &m_runner;
    QString m_dir;
};

} // namespace zelvio::ui
