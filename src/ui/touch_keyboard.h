#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace zelvio::ui {

// A small on-screen keyboard for touch screens, with the Turkish letters: each key types into the box
// that last had the focus (outside the keyboard), as the real key would. It never takes the focus
// itself, so the box keeps its cursor. "Tamam" (its Enter) closes it. The window that asks for it
// becomes its parent, so it works over a modal window too.
class TouchKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit TouchKeyboard(QWidget *parent = nullptr);

    // Shows the keyboard at the bottom of `window` (above any modal window it belongs to).
    void popUpFor(QWidget *window);
    // The key that types `text` ("İ", "Ş", "1" …; "Sil", "Boşluk", "Tamam", "⇧" for the others).
    QPushButton *key(const QString &text) const;
    // Where the keys type: the box that last had the focus, or null.
    QWidget *target() const { return m_target; }

private:
    void focusChanged(QWidget *old, QWidget *now);
    void type(const QString &text);
    void sendKey(int key, const QString &text);
    void toggleCase();

    QPointer<QWidget> m_target;
    QList<QPushButton *> m_letters;
    bool m_lower = false;
};

} // namespace zelvio::ui
