#pragma once

#include "app/kavrena_form.h"
#include "app/shell.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace zelvio::test {

// The program on the counter as the screen tests drive it: a new shell on `dir` replacing any
// earlier one, its windows made, the main window shown and active, and the first half of the
// start-up run (settings, devices, rates). The login is the test's own business.
inline void startCounterShell(std::unique_ptr<app::Shell> &shell, app::TKavrena_Form *&form, const QString &dir,
                              Prompter &prompter, platform::SoundPlayer *sounds)
{
    shell.reset();
    shell = std::make_unique<app::Shell>(dir, prompter, sounds);
    shell->endProgram = [](int) {};
    shell->createWindows();
    form = shell->mainForm();
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_TRUE(shell->startupFirstHalf());
}

} // namespace zelvio::test
