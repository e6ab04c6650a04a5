#pragma once

#include "util/prompter.h"

#include <QStringList>
#include <deque>

namespace zelvio::test {

// Records every box the code under test would show; questions are answered from a queue
// (Yes when the queue is empty, so a test that forgets to script an answer still moves on).
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        enum Kind { Error, Normal, Question, Timed } kind;
        QString text;
        int milliseconds = 0;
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
};

} // namespace zelvio::test
