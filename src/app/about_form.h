#pragma once

#include <QDialog>

class QLabel;

namespace zelvio::app {

// "Zelvio Hakkında": the program's name and version.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);
    QString versionText() const;
    int Giris() { return exec(); }

private:
    QLabel *m_version = nullptr;
};

} // namespace zelvio::app
