#pragma once

#include "util/prompter.h"

#include <QStringList>
#include <deque>
#include <optional>

namespace zelvio::test {

// Records every box the code under test would show; questions are answered from a queue
// (Yes when the queue is empty, so a test that forgets to script an answer still moves on).
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        enum Kind { Error, Normal, Question, Timed, Input } kind;
        QString text; // the prompt for Input
        int milliseconds = 0;
        QString caption; // Input only
        QString value;   // Input only: the text typed in beforehand
    };

    void errorMessage(const QString &text) override { shown.push_back({Shown::Error, text}); }
    void normalMessage(const QString &text) override { shown.push_back({Shown::Normal, text}); }
    bool question(const QString &text) override
    {
        shown.push_back({Shown::Question, text});
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void timedMessage(const QString &text, int milliseconds) override
    {
        shown.push_back({Shown::Timed, text, milliseconds});
    }
    // Answered from `inputs`: a text confirms, nullopt cancels; with the queue empty the preset
    // text is confirmed unchanged.
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value) override
    {
        shown.push_back({Shown::Input, prompt, 0, caption, value});
        if (inputs.empty())
            return value;
        const std::optional<QString> a = inputs.front();
        inputs.pop_front();
        return a;
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto &s : shown)
            out << s.text;
        return out;
    }
    QString last() const { return shown.empty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }

    std::vector<Shown> shown;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> inputs;
};

} // namespace zelvio::test
