/*
 * Opens QtPrompter's real message boxes and checks their look, their answers and how they close.
 * The prompter calls block, so a BoxWatcher is set up first; its timer fires inside the box's
 * event loop, copies what the box shows into SeenBox and then clicks a button or presses a key.
 * Once the call returns, the test compares the copy and the return value. watchdogFired separates
 * a box that closed as expected from one that had to be forced shut.
 */
#include "platform/qt_prompter.h"

#include "qt_printers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

// Filled while the box is open and read after the prompter call has returned, hence values rather
// than access through the box.
struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    bool staysOnTop = false;
    bool applicationModal = false;
    // Compared by address only, so it need not point to a living widget.
    QWidget *parent = nullptr;
    // Turns null when the box is destroyed, which lets a test tell a deleted box from a hidden
    // one.
    QPointer<QMessageBox> box;
};

// Watches for the box the prompter opens, records how it looks and then answers it with `answer`
// (a click, a key…). Without an answer it only looks, for boxes that must close themselves; a
// watchdog closes anything left open after a few seconds so a fault fails the test instead of
// hanging it.
class BoxWatcher {
public:
    using Answer = std::function<void(QMessageBox *)>;

    explicit BoxWatcher(Answer answer = {})
        : answer_(std::move(answer))
    {
        // Polling is needed because the box does not exist yet when the watcher is built; ticks
        // that find no modal message box do nothing.
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start(5);
        clock_.start();
    }

    SeenBox seen;
    bool watchdogFired = false;

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!seen.seen) {
            // Set before the answer runs: a click or key may process events, and a nested tick
            // must not answer the box again.
            seen.seen = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            for (QAbstractButton *b : box->buttons())
                seen.buttons << b->text();
            // Lets the tests list the labels in a fixed order, whatever layout the platform's
            // style gives the buttons.
            seen.buttons.sort();
            // A box may have no default button; that is recorded as an empty string.
            seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            seen.staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            seen.applicationModal = box->windowModality() == Qt::ApplicationModal;
            seen.parent = box->parentWidget();
            seen.box = box;
            if (answer_) {
                answer_(box);
                // The answer may already have closed the box, so it is not touched again in this
                // tick.
                return;
            }
        }
        if (clock_.elapsed() > 5000) {
            // Records the forced close, since done(0) makes the blocked prompter call return much
            // as an ordinary close would.
            watchdogFired = true;
            box->done(0);
        }
    }

    Answer answer_;
    QTimer poll_;
    QElapsedTimer clock_;
};

void click(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *b : box->buttons()) {
        if (b->text() == text) {
            b->click();
            return;
        }
    }
    // A wrong label fails at once and closes the box, instead of leaving it open until the
    // watchdog acts.
    ADD_FAILURE() << "no button " << text.toStdString();
    box->done(0);
}

// The label is captured by value because the returned function runs later, from the watcher's
// timer, when the argument may no longer exist.
BoxWatcher::Answer clickButton(const QString &text)
{
    return [text](QMessageBox *box) { click(box, text); };
}

BoxWatcher::Answer pressKey(Qt::Key key)
{
    return [key](QMessageBox *box) { QTest::keyClick(box, key); };
}

TEST(QtPrompter, ErrorAndInformationBoxes)
{
    struct Case {
        const char *name;
        // A pointer to member lets one test body run both kinds of box; only the icon is expected
        // to differ.
        void (QtPrompter::*show)(const QString &);
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {"error", &QtPrompter::errorMessage, QMessageBox::Critical},
        {"information", &QtPrompter::normalMessage, QMessageBox::Information},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QtPrompter prompter;
        BoxWatcher watcher(clickButton(QStringLiteral("Tamam")));
        (prompter.*c.show)(QStringLiteral("Ürün bulunamadı: İĞÜŞÖÇ"));
        ASSERT_TRUE(watcher.seen.seen);
        EXPECT_EQ(watcher.seen.title, QStringLiteral("Dikkat!"));
        EXPECT_EQ(watcher.seen.text, QStringLiteral("Ürün bulunamadı: İĞÜŞÖÇ"));
        EXPECT_EQ(watcher.seen.icon, c.icon);
        EXPECT_EQ(watcher.seen.buttons, QStringList{QStringLiteral("Tamam")});
        EXPECT_TRUE(watcher.seen.staysOnTop);
        EXPECT_TRUE(watcher.seen.applicationModal);
        EXPECT_FALSE(watcher.watchdogFired);
    }
}

TEST(QtPrompter, QuestionGoesOnOnlyForYes)
{
    // A question that throws data away answers "Hayır" to Enter; the others "Evet".
    struct Case {
        const char *name;
        // Selects the plain or the cautious question; the expected default button further down is
        // derived from this pointer, not stored in the row.
        bool (QtPrompter::*ask)(const QString &);
        BoxWatcher::Answer answer;
        bool expected;
    };
    const Case cases[] = {
        {"Evet clicked", &QtPrompter::question, clickButton(QStringLiteral("Evet")), true},
        {"Hayır clicked", &QtPrompter::question, clickButton(QStringLiteral("Hayır")), false},
        {"Enter takes the default", &QtPrompter::question, pressKey(Qt::Key_Return), true},
        {"Escape", &QtPrompter::question, pressKey(Qt::Key_Escape), false},
        {"cautious: Evet clicked", &QtPrompter::questionDefaultNo, clickButton(QStringLiteral("Evet")), true},
        {"cautious: Enter keeps the data", &QtPrompter::questionDefaultNo, pressKey(Qt::Key_Return), false},
        {"cautious: Escape", &QtPrompter::questionDefaultNo, pressKey(Qt::Key_Escape), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QtPrompter prompter;
        BoxWatcher watcher(c.answer);
        // Return goes to the box itself and so triggers its default button: the same key gives
        // true for question() and false for questionDefaultNo().
        EXPECT_EQ((prompter.*c.ask)(QStringLiteral("Kayıt silinsin mi?")), c.expected);
        ASSERT_TRUE(watcher.seen.seen);
        EXPECT_EQ(watcher.seen.title, QStringLiteral("Dikkat!"));
        EXPECT_EQ(watcher.seen.icon, QMessageBox::Question);
        // In sorted order, not the order on screen.
        EXPECT_EQ(watcher.seen.buttons, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
        EXPECT_EQ(watcher.seen.defaultButton,
                  c.ask == &QtPrompter::question ? QStringLiteral("Evet") : QStringLiteral("Hayır"));
        EXPECT_FALSE(watcher.watchdogFired);
    }
}

TEST(QtPrompter, TimedBoxClosesItselfAndCanBeClosedEarlier)
{
    QtPrompter prompter;
    {
        BoxWatcher watcher; // only looks
        // The time must be long enough for the 5 ms poll to see the box, yet run out well before
        // the 5000 ms watchdog.
        prompter.timedMessage(QStringLiteral("Bağlantı koptu"), 60);
        ASSERT_TRUE(watcher.seen.seen);
        EXPECT_FALSE(watcher.watchdogFired) << "the box did not close by itself";
        EXPECT_EQ(watcher.seen.title, QStringLiteral("Dikkat"));
        EXPECT_EQ(watcher.seen.text, QStringLiteral("Bağlantı koptu"));
        EXPECT_EQ(watcher.seen.icon, QMessageBox::Information);
        EXPECT_EQ(watcher.seen.buttons, QStringList{QStringLiteral("Tamam")});
    }
    {
        // OK before the time is up: the box is gone when the call returns, and its timer with it, so
        // nothing that fires later can reach it.
        BoxWatcher watcher(clickButton(QStringLiteral("Tamam")));
        // The time is far too long to run out here, so it is the click that ends the box.
        prompter.timedMessage(QStringLiteral("Bağlantı koptu"), 30000);
        EXPECT_TRUE(watcher.seen.seen);
        EXPECT_FALSE(watcher.watchdogFired);
        // Null means the box was destroyed, not just hidden.
        EXPECT_TRUE(watcher.seen.box.isNull());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(QtPrompter, BoxBelongsToTheActiveWindowAndHandsTheFocusBack)
{
    QWidget counter;
    counter.setWindowTitle(QStringLiteral("counter"));
    counter.show();
    QApplication::setActiveWindow(&counter);
    // Activation is confirmed by the window system with a delay; without the wait the box could
    // open before there is an active window to belong to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&counter));

    QtPrompter prompter;
    BoxWatcher watcher(clickButton(QStringLiteral("Tamam")));
    prompter.errorMessage(QStringLiteral("x"));
    EXPECT_EQ(watcher.seen.parent, &counter);
    // The focus also comes back asynchronously after the box closes, hence a wait rather than a
    // direct check.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&counter));
}

} // namespace
} // namespace zelvio::platform
