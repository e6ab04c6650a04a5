/*
 * Opens the real input box of QtPrompter::inputText() and answers it from a timer, since the call
 * blocks until the box closes. InputWatcher has to be created before that call; its timer then
 * fires inside the box's event loop, records the box and runs the test's answer on it. The tests
 * afterwards compare the recorded look and the returned optional text.
 */
#include "platform/qt_prompter.h"

#include "qt_printers.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

// Holds copies, because the assertions run after inputText() has returned, when the box may be
// gone.
struct SeenInput {
    bool seen = false;
    QString title;
    QString label;
    QString preset;
    QStringList buttons;
    bool applicationModal = false;
};

// Waits for the input box, records how it looks, then answers it; a watchdog closes it after a few
// seconds so that a fault fails the test instead of hanging it.
class InputWatcher {
public:
    using Answer = std::function<void(QInputDialog *)>;

    explicit InputWatcher(Answer answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start(5);
        m_clock.start();
    }

    SeenInput seen;

private:
    void look()
    {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!seen.seen) {
            // Set before the answer runs, so a tick that arrives while the answer is handling
            // events cannot answer twice.
            seen.seen = true;
            seen.title = box->windowTitle();
            seen.label = box->labelText();
            seen.preset = box->textValue();
            for (QPushButton *b : box->findChildren<QPushButton *>())
                seen.buttons << b->text();
            // Makes the check independent of the button layout. Sorting goes by character code, so
            // "Tamam" comes before "İptal", whose first letter lies outside ASCII.
            seen.buttons.sort();
            seen.applicationModal = box->windowModality() == Qt::ApplicationModal;
            m_answer(box);
            return;
        }
        // Reached only if the box is still open after it was answered; the time counts from the
        // watcher's construction.
        if (m_clock.elapsed() > 5000)
            box->reject();
    }

    Answer m_answer;
    QTimer m_poll;
    QElapsedTimer m_clock;
};

TEST(QtPrompterInput, ShowsCaptionPromptAndPresetAndReturnsTheTypedText)
{
    QtPrompter prompter;
    InputWatcher watcher([](QInputDialog *box) {
        QLineEdit *edit = box->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        // With the preset "3" selected, typing replaces it and gives "7"; without this the result
        // would depend on the cursor position.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("7"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const std::optional<QString> answer =
        prompter.inputText(QStringLiteral("Kavrena"), QStringLiteral("Terazi Port No"), QStringLiteral("3"));
    ASSERT_TRUE(watcher.seen.seen);
    EXPECT_EQ(watcher.seen.title, QStringLiteral("Kavrena"));
    EXPECT_EQ(watcher.seen.label, QStringLiteral("Terazi Port No"));
    EXPECT_EQ(watcher.seen.preset, QStringLiteral("3"));
    EXPECT_EQ(watcher.seen.buttons, (QStringList{QStringLiteral("Tamam"), QStringLiteral("İptal")}));
    EXPECT_TRUE(watcher.seen.applicationModal);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, QStringLiteral("7"));
}

TEST(QtPrompterInput, EscapeCancels)
{
    QtPrompter prompter;
    InputWatcher watcher([](QInputDialog *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(prompter.inputText(QStringLiteral("Kavrena"), QStringLiteral("Terazi Port No"), QStringLiteral("0")),
              std::nullopt);
    // Shows that nullopt came from a box that was really opened.
    EXPECT_TRUE(watcher.seen.seen);
}

} // namespace
} // namespace zelvio::platform
