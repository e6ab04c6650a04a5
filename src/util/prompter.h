#pragma once

#include <QString>

#include <optional>

namespace zelvio {

// Every message box of the program goes through this interface so that logic below the window layer
// can talk to the user, and tests can read what would have been shown and script the answers.
// The program's implementation (platform layer) shows real boxes; tests use a scripted one.
class Prompter {
public:
    virtual ~Prompter() = default;

    // Error box captioned "Dikkat!" with an error icon and an OK button.
    virtual void errorMessage(const QString &text) = 0;
    // Information box captioned "Dikkat!".
    virtual void normalMessage(const QString &text) = 0;
    // Yes/No question captioned "Dikkat!"; true only for Yes. Enter presses "Evet".
    virtual bool question(const QString &text) = 0;
    // The same question where "Evet" throws data away (a deletion, an unsaved basket): Enter presses
    // "Hayır", so one stray key keeps the data. Every prompter that shows boxes overrides it.
    virtual bool questionDefaultNo(const QString &text) { return question(text); }
    // Information box captioned "Dikkat" that closes by itself after `milliseconds`.
    virtual void timedMessage(const QString &text, int milliseconds) = 0;
    // Input box captioned `caption` with the prompt `prompt` and `value` typed in beforehand; the
    // text as confirmed, or nothing when the user cancels. A prompter that cannot ask answers as
    // if cancelled, so whatever depends on the answer is not done.
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value)
    {
        (void)caption;
        (void)prompt;
        (void)value;
        return std::nullopt;
    }

    // File choosers. `filter` is in Qt's form ("Text Dosyası (*.txt)"); the answer is the chosen path,
    // or an empty text when the user cancelled. The defaults cancel, so a prompter that never needs a
    // file (a benchmark's silent one) does not have to say so.
    virtual QString openFileName(const QString &caption, const QString &filter)
    {
        (void)caption;
        (void)filter;
        return {};
    }
    // `suggestedName` is the file name offered in the box (it may include a folder).
    virtual QString saveFileName(const QString &caption, const QString &filter, const QString &suggestedName)
    {
        (void)caption;
        (void)filter;
        (void)suggestedName;
        return {};
    }
};

} // namespace zelvio
