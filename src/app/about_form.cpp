/*
 * Lays out the about box in code, top to bottom: the program's name, what it is, its version and
 * one button that closes it.
 */
#include "app/about_form.h"
#include "util/version.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvio::app {

// Every widget is a child of the dialog and is deleted with it, so no destructor is needed.
TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("Zelvio Hakkında"));
    auto *v = new QVBoxLayout(this);
    auto *name = new QLabel(QStringLiteral("Zelvio"), this);
    name->setStyleSheet(QStringLiteral("font-size: 22pt; font-weight: bold;"));
    name->setAlignment(Qt::AlignCenter);
    v->addWidget(name);
    auto *what = new QLabel(QStringLiteral("Satış ve stok programı"), this);
    what->setAlignment(Qt::AlignCenter);
    v->addWidget(what);
    // Kept as a member because versionText() reads the text back from this label.
    m_version = new QLabel(QStringLiteral("Sürüm v") + util::GetVersion(), this);
    m_version->setObjectName(QStringLiteral("lVersion"));
    m_version->setAlignment(Qt::AlignCenter);
    v->addWidget(m_version);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    // accept() ends the exec() that Giris() waits in.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    v->addWidget(buttons);
}

QString TAboutForm::versionText() const { return m_version->text(); }

} // namespace zelvio::app
