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
        enum Kind { Error, Normal, Question, Timed, OpenFile, SaveFile } kind;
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
    // File boxes are answered from `files` in order (the box's caption is recorded as its text); an
    // empty queue answers as a user who cancels.
    QString openFileName(const QString &caption, const QString &filter) override
    {
        shown.push_back({Shown::OpenFile, caption});
        lastFilter = filter;
        return nextFile();
    }
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggestedName) override
    {
        shown.push_back({Shown::SaveFile, caption});
        lastFilter = filter;
        lastSuggestedName = suggestedName;
        return nextFile();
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
    std::deque<QString> files;
    QString lastFilter;
    QString lastSuggestedName;

private:
    QString nextFile()
    {
        if (files.empty())
            return {};
        QString f = files.front();
        files.pop_front();
        return f;
    }
};

} // namespace zelvio::test
