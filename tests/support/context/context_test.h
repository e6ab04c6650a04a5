#pragma once

#include "db_test.h"

#include "platform/recording_program_runner.h"
#include "platform/recording_sound_player.h"
#include "session/app_context.h"
#include "session/clock.h"
#include "session/transaction_aware_prompter.h"

#include <QTemporaryDir>
#include <memory>

namespace zelvio::test {

// An application context as the shell builds one, from the pieces a test has: a data module (opened
// or not), a prompter (usually the scripted one, behind the context's transaction guard), a program
// folder, and recording sounds and programs. The clock stands at a fixed time until moved.
class TestContext {
public:
    TestContext(datastore::TDM &dm, Prompter &prompter, const QString &programDir);
    // The guard first, the data module later (attach): the program's data module reports its errors
    // through the guard too, so it has to exist before the data module does.
    TestContext(Prompter &prompter, const QString &programDir);
    ~TestContext();

    void attach(datastore::TDM &dm);

    session::AppContext &operator*() { return *m_context; }
    session::AppContext *operator->() { return m_context.get(); }
    session::AppContext &get() { return *m_context; }

    // Puts `name` into the session as the logged-in user (upper-cased the way the login does).
    void logIn(const QString &name, bool administrator = false);

    platform::RecordingSoundPlayer sounds;
    platform::RecordingProgramRunner programs;
    session::TransactionAwarePrompter guard;
    session::ManualClock *clock = nullptr; // owned by the session

private:
    QString m_dir;
    std::unique_ptr<session::AppContext> m_context;
};

// A database test whose windows get an application context on the test's data module, arranged as
// the program arranges it: the data module's boxes go through the context's transaction guard to the
// scripted prompter. The program folder is a fresh temporary folder.
class ContextTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    session::AppContext &context() { return m_context->get(); }
    TestContext &testContext() { return *m_context; }
    QString programDir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestContext> m_context;
};

} // namespace zelvio::test
