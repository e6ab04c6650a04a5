#include "context_test.h"

#include "util/turkish_text.h"

namespace zelvio::test {

TestContext::TestContext(datastore::TDM &dm, Prompter &prompter, const QString &programDir)
    : TestContext(prompter, programDir)
{
    attach(dm);
}

TestContext::TestContext(Prompter &prompter, const QString &programDir) : guard(prompter), m_dir(programDir) {}

void TestContext::attach(datastore::TDM &dm)
{
    m_context = std::make_unique<session::AppContext>(dm, guard, sounds, programs, m_dir);
    auto manual = std::make_unique<session::ManualClock>();
    clock = manual.get();
    m_context->session().setClock(std::move(manual));
}

TestContext::~TestContext() = default;

void TestContext::logIn(const QString &name, bool administrator)
{
    session::LoggedInUser user;
    user.name = util::UpperCaseEx(name.trimmed());
    user.administrator = administrator;
    m_context->session().setUser(user);
}

void ContextTest::SetUp()
{
    DbTest::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    m_context = std::make_unique<TestContext>(prompter, m_dir.path());
    // The same database, through a data module that reports as the program's does.
    const datastore::ConnectionSettings settings = dm->MyCon.settings();
    dm->close();
    dm = std::make_unique<datastore::TDM>(m_context->guard);
    dm->exitRoutine = [this] { ++exitCalls; };
    ASSERT_TRUE(dm->open(settings)) << dm->MyCon.lastOpenError().toStdString();
    m_context->attach(*dm);
}

void ContextTest::TearDown()
{
    // A message still held back reaches the scripted prompter, where the test's checks see it.
    if (m_context)
        m_context->guard.showHeld();
    // The data module goes before the guard it reports through.
    if (dm) {
        dm->close();
        dm.reset();
    }
    m_context.reset();
    DbTest::TearDown();
}

} // namespace zelvio::test
