#pragma once

#include "util/prompter.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace zelvio::test {

// Records every box the code under test would show and answers questions from a queue.
//
// A question without a scripted answer fails the test (it is answered No, the harmless answer): a
// test must say what the user answers. A box shown while a transaction is open fails the test too,
// unless the test sets `allowBoxInTransaction` (the program never lets a box hold a transaction
// open); the fixture says how to see that through `transactionOpen`.
//
// A test "sees" the boxes by reading them (shown, texts(), last()); boxes it never looked at are
// reported by unexpectedBoxes(), which the database fixture checks when the test ends.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        enum Kind { Error, Normal, Question, Timed, Input, OpenFile, SaveFile } kind;
        QString text; // the prompt for Input, the caption for file boxes
        int milliseconds = 0;
        bool inTransaction = false; // a transaction was open on the connection when the box appeared
        QString caption; // Input only
        QString value;   // Input only: the text typed in beforehand
        bool defaultNo = false; // Question only: Enter would answer "Hayır"
    };

    // The boxes in order. Reading them counts as having seen them.
    class ShownBoxes {
    public:
        bool empty() const
        {
            markSeen();
            return m_boxes.empty();
        }
        size_t size() const
        {
            markSeen();
            return m_boxes.size();
        }
        const Shown &operator[](size_t i) const
        {
            markSeen();
            return m_boxes.at(i);
        }
        const Shown &front() const
        {
            markSeen();
            return m_boxes.front();
        }
        const Shown &back() const
        {
            markSeen();
            return m_boxes.back();
        }
        std::vector<Shown>::const_iterator begin() const
        {
            markSeen();
            return m_boxes.cbegin();
        }
        std::vector<Shown>::const_iterator end() const { return m_boxes.cend(); }

    private:
        friend class ScriptedPrompter;
        void markSeen() const { m_seen = m_boxes.size(); }
        std::vector<Shown> m_boxes;
        mutable size_t m_seen = 0;
    };

    void errorMessage(const QString &text) override { record(Shown::Error, text); }
    void normalMessage(const QString &text) override { record(Shown::Normal, text); }
    bool question(const QString &text) override { return answer(text, false); }
    bool questionDefaultNo(const QString &text) override { return answer(text, true); }
    void timedMessage(const QString &text, int milliseconds) override { record(Shown::Timed, text, milliseconds); }
    // Answered from `inputs`: a text confirms, nullopt cancels; with the queue empty the preset
    // text is confirmed unchanged.
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value) override
    {
        record(Shown::Input, prompt, 0, caption, value);
        if (inputs.empty())
            return value;
        const std::optional<QString> a = inputs.front();
        inputs.pop_front();
        return a;
    }
    // File boxes are answered from `files` in order (the box's caption is recorded as its text); an
    // empty queue answers as a user who cancels.
    QString openFileName(const QString &caption, const QString &filter) override
    {
        record(Shown::OpenFile, caption);
        lastFilter = filter;
        return nextFile();
    }
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggestedName) override
    {
        record(Shown::SaveFile, caption);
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
    // Forgets the boxes so far (they count as seen).
    void clear()
    {
        shown.m_boxes.clear();
        shown.m_seen = 0;
    }
    // The texts of the messages no one has looked at since they appeared. Boxes that ask (questions,
    // inputs, file boxes) are answered from the test's own script, so the test expected them.
    QStringList unexpectedBoxes() const
    {
        QStringList out;
        for (size_t i = shown.m_seen; i < shown.m_boxes.size(); ++i) {
            const Shown &box = shown.m_boxes[i];
            if (box.kind == Shown::Error || box.kind == Shown::Normal || box.kind == Shown::Timed)
                out << box.text;
        }
        return out;
    }

    ShownBoxes shown;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> files;
    QString lastFilter;
    QString lastSuggestedName;
    // Set by the fixture that owns the connection: whether a transaction is open right now.
    std::function<bool()> transactionOpen;
    bool allowBoxInTransaction = false;
    // Runs while each box stands, after it was recorded: a test lets time pass there, as a user
    // reading the box would, and looks at what else is on the screen meanwhile.
    std::function<void(const Shown &)> whileShown;

private:
    bool answer(const QString &text, bool defaultNo)
    {
        record(Shown::Question, text, 0, {}, {}, defaultNo);
        if (answers.empty()) {
            ADD_FAILURE() << "question without a scripted answer: " << text.toStdString();
            return false;
        }
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }

    void record(Shown::Kind kind, const QString &text, int milliseconds = 0, const QString &caption = {},
                const QString &value = {}, bool defaultNo = false)
    {
        const bool open = transactionOpen && transactionOpen();
        if (open && !allowBoxInTransaction)
            ADD_FAILURE() << "box shown while a transaction is open: " << text.toStdString();
        shown.m_boxes.push_back({kind, text, milliseconds, open, caption, value, defaultNo});
        if (whileShown)
            whileShown(shown.m_boxes.back());
    }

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
