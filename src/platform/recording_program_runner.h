#pragma once

#include "platform/program_runner.h"

#include <deque>
#include <vector>

namespace zelvio::platform {

// For tests of code that starts programs: records each call and answers runAndWait from a queue
// (a normal exit with code 0 when the queue is empty).
class RecordingProgramRunner : public ProgramRunner {
public:
    struct Call {
        enum Kind { RunAndWait, StartDetached, OpenUrl } kind;
        QString program; // the address for OpenUrl
        QStringList arguments;
        QString workingDir;
    };

    ProgramResult runAndWait(const QString &program, const QStringList &arguments, const QString &workingDir = QString()) override
    {
        calls.push_back({Call::RunAndWait, program, arguments, workingDir});
        if (results.empty())
            return {ProgramResult::Outcome::Finished, 0, {}};
        ProgramResult r = results.front();
        results.pop_front();
        return r;
    }
    bool startDetached(const QString &program, const QStringList &arguments, const QString &workingDir = QString()) override
    {
        calls.push_back({Call::StartDetached, program, arguments, workingDir});
        return startSucceeds;
    }
    bool openUrl(const QUrl &url) override
    {
        calls.push_back({Call::OpenUrl, url.toString(), {}, {}});
        return true;
    }
    QString wordProcessor() const override { return wordProcessorPath; }

    std::vector<Call> calls;
    std::deque<ProgramResult> results;
    bool startSucceeds = true;
    QString wordProcessorPath;
};

} // namespace zelvio::platform
