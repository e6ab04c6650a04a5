/*
 * Turns clicks on a panel of buttons into key press and release events sent straight to the widget
 * that last had the focus. The constructor builds the keys and listens to the application's focus
 * changes, which keep m_target current. popUpFor() looks for a target in the asking window when
 * the remembered one is elsewhere, then places and shows the panel. Character keys send the
 * caption they bear when clicked, so toggleCase() changes what is typed just by rewriting
 * captions.
 */
#include "ui/touch_keyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zelvio::ui {

namespace {

// The Turkish Q keyboard, digits on top; the keys type capitals until "⇧" turns them small.
const char *const kRows[] = {
    "1 2 3 4 5 6 7 8 9 0 *",
    "Q W E R T Y U I O P Ğ Ü",
    "A S D F G H J K L Ş İ",
    "Z X C V B N M Ö Ç . ,",
};

const QString kBackspace = QStringLiteral("Sil");
const QString kSpace = QStringLiteral("Boşluk");
const QString kEnter = QStringLiteral("Tamam");
const QString kShift = QStringLiteral("⇧");

QPushButton *makeKey(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    // The name keeps the first caption for good, so key() can still find a letter after
    // toggleCase() has changed its text.
    b->setObjectName(QStringLiteral("key_") + text);
    // The box being typed into keeps the focus.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(text == kBackspace);
    b->setMinimumSize(44, 40);
    return b;
}

} // namespace

TouchKeyboard::TouchKeyboard(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("TouchKeyboard"));
    setWindowTitle(QStringLiteral("Sanal Klavye"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QPushButton { font-size: 14pt; font-weight: bold; }"));

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 6, 6, 6);
    rows->setSpacing(4);
    for (const char *row : kRows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        for (const QString &text : QString::fromUtf8(row).split(QLatin1Char(' '))) {
            QPushButton *b = makeKey(text, this);
            if (text.at(0).isLetter())
                m_letters << b;
            // The caption is read at the click, not captured here, so a letter key follows the
            // current case.
            connect(b, &QPushButton::clicked, this, [this, b] { type(b->text()); });
            line->addWidget(b);
        }
        rows->addLayout(line);
    }
    auto *last = new QHBoxLayout;
    last->setSpacing(4);
    QPushButton *shift = makeKey(kShift, this);
    connect(shift, &QPushButton::clicked, this, &TouchKeyboard::toggleCase);
    QPushButton *space = makeKey(kSpace, this);
    connect(space, &QPushButton::clicked, this, [this] { sendKey(Qt::Key_Space, QStringLiteral(" ")); });
    QPushButton *backspace = makeKey(kBackspace, this);
    connect(backspace, &QPushButton::clicked, this, [this] { sendKey(Qt::Key_Backspace, QString()); });
    QPushButton *enter = makeKey(kEnter, this);
    connect(enter, &QPushButton::clicked, this, &QWidget::hide);
    last->addWidget(shift);
    last->addWidget(space, 1);
    last->addWidget(backspace);
    last->addWidget(enter);
    rows->addLayout(last);

    connect(qApp, &QApplication::focusChanged, this, &TouchKeyboard::focusChanged);
    // The signal reports later moves only; a box that already has the focus is picked up here.
    m_target = QApplication::focusWidget();
}

void TouchKeyboard::popUpFor(QWidget *window)
{
    // A target already in this window is kept. Otherwise the window's own focusWidget() is taken;
    // it may be null, and the keys then do nothing until a box gains the focus.
    if (!m_target || m_target->window() != window->window()) {
        QWidget *focused = window->window()->focusWidget();
        m_target = focused;
    }
    // The flags are passed again because setParent() without them would turn the tool window into
    // a plain child. Reparenting also hides the widget, hence the show() below.
    if (parentWidget() != window->window())
        setParent(window->window(), windowFlags());
    // The size must be settled first, since the position is worked out from width() and height().
    adjustSize();
    // Along the bottom of the window's screen, where it covers the least of the form.
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // In an area 1000 pixels wide starting at 0, a keyboard 600 wide goes to x = 200.
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.bottom() - height());
    }
    show();
    raise();
}

QPushButton *TouchKeyboard::key(const QString &text) const
{
    for (QPushButton *b : findChildren<QPushButton *>()) {
        if (b->text() == text || b->objectName() == QStringLiteral("key_") + text)
            return b;
    }
    return nullptr;
}

void TouchKeyboard::focusChanged(QWidget *, QWidget *now)
{
    // `now` is null when the application loses the focus; the last box then stays the target.
    if (now && now != this && !isAncestorOf(now))
        m_target = now;
}

void TouchKeyboard::type(const QString &text)
{
    // A key showing "q" sends code 0x51, the same as "Q", but with the text "q".
    const QChar c = text.at(0);
    // Qt's key codes are the capital letters' (and '*' the multiply key the counter listens for).
    const int keyCode = c == QLatin1Char('*') ? int(Qt::Key_Asterisk) : int(QLocale(QLocale::Turkish).toUpper(text).at(0).unicode());
    sendKey(keyCode, text);
}

void TouchKeyboard::sendKey(int keyCode, const QString &text)
{
    QWidget *target = m_target;
    if (!target || !target->isEnabled())
        return;
    QKeyEvent press(QEvent::KeyPress, keyCode, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, keyCode, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void TouchKeyboard::toggleCase()
{
    m_lower = !m_lower;
    const QLocale turkish(QLocale::Turkish);
    for (QPushButton *b : m_letters)
        b->setText(m_lower ? turkish.toLower(b->text()) : turkish.toUpper(b->text()));
}

} // namespace zelvio::ui
