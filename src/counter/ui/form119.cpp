#include "counter/ui/form119.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zelvio::counter {

TForm119::TForm119(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm119"));
    setWindowTitle(QStringLiteral("Dikkat"));
    auto *v = new QVBoxLayout(this);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setFocusPolicy(Qt::StrongFocus);
    panel->installEventFilter(this);
    auto *pv = new QVBoxLayout(panel);
    lBaslik = new QLabel(QStringLiteral("Dikkat !"), panel);
    lBaslik->setObjectName(QStringLiteral("lBaslik"));
    lBaslik->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold; color: #b71c1c;"));
    lBarkod = new QLabel(panel);
    lBarkod->setObjectName(QStringLiteral("lBarkod"));
    lBarkod->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    lMesaj = new QLabel(panel);
    lMesaj->setObjectName(QStringLiteral("lMesaj"));
    lMesaj->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    pv->addWidget(lBaslik);
    pv->addWidget(lBarkod);
    pv->addWidget(lMesaj);
    v->addWidget(panel);
    btnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    // Only a deliberate press closes it: Enter from a scanner must not.
    btnKapat->setAutoDefault(false);
    btnKapat->setDefault(false);
    btnKapat->setFocusPolicy(Qt::NoFocus);
    v->addWidget(btnKapat);
    connect(btnKapat, &QPushButton::clicked, this, [this] {
        m_closing = true;
        done(Kapat);
        m_closing = false;
    });
}

int TForm119::Giris(const QString &barcode, const QString &message)
{
    const QString code = barcode.isEmpty() ? QString() : QStringLiteral("Barkod No: ") + barcode;
    // A code of any length (a scanner gone wrong, pasted text) leaves the notice and its "Kapat" on the
    // screen: it is shortened in the middle to two thirds of the window; the whole code is in the tip.
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    const int room = (over ? over->width() : screen ? screen->availableGeometry().width() : 800) * 2 / 3;
    lBarkod->ensurePolished();
    lBarkod->setText(QFontMetrics(lBarkod->font()).elidedText(code, Qt::ElideMiddle, room));
    lBarkod->setToolTip(lBarkod->text() == code ? QString() : code);
    lMesaj->setText(message);
    adjustSize();
    if (over)
        move(over->geometry().center() - rect().center());
    exec();
    return Kapat;
}

void TForm119::ring()
{
    if (alarm)
        alarm();
}

void TForm119::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (auto *panel = findChild<QFrame *>(QStringLiteral("Panel")))
        panel->setFocus();
    ring();
}

bool TForm119::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm119::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::AltModifier) {
        if (event->key() == Qt::Key_K)
            btnKapat->click();
        return;
    }
    ring();
    event->accept();
}

void TForm119::reject()
{
    // Esc and the close button do nothing: the cashier has to look and press "&Kapat".
    if (m_closing)
        QDialog::reject();
}

} // namespace zelvio::counter
