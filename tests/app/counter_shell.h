#pragma once

#include "app/kavrena_form.h"
#include "app/shell.h"
#include "session/app_context.h"
#include "settings/flag_list.h"
#include "settings/settings_service.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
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

// Exactly the settings flags `on` ticked, all others cleared.
inline void setOnlyFlags(app::Shell &shell, std::initializer_list<int> on)
{
    settings::Settings s = shell.context().settings().current();
    for (int i = 1; i < settings::flag::Count; ++i)
        s.flags.setState(i, settings::CheckState::Unchecked);
    for (int i : on)
        s.flags.setState(i, settings::CheckState::Checked);
    shell.context().settings().apply(s);
}

// A code scanned into the entry field, Enter included.
inline void scanCode(app::TKavrena_Form &form, const QString &code)
{
    form.eBarkod->setFocus();
    QTest::keyClicks(form.eBarkod, code);
    QTest::keyClick(form.eBarkod, Qt::Key_Return);
}

// A key as the cashier presses it: into whatever has the focus, through the window's shortcuts.
inline void pressKey(app::TKavrena_Form &form, Qt::Key k)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
    QTest::keyClick(target, k);
}

} // namespace zelvio::test
