#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

namespace zelvio::session {
class AppContext;
}

namespace zelvio::backoffice {

// "TÜM İŞLEMLER": deletes every movement of the kinds ticked, leaving the stock as it stands (a shop
// clearing last year's history after a count). Every kind is unticked each time the window opens.
class TIslemSil_Form : public QDialog {
    Q_OBJECT
public:
    explicit TIslemSil_Form(session::AppContext &context, QWidget *parent = nullptr);
    int Giris();

    QList<QCheckBox *> kindBoxes() const { return m_kinds; }
    QPushButton *btnTamam = nullptr;
    QPushButton *btnVazgec = nullptr;

private:
    void confirm();

    session::AppContext &m_context;
    QList<QCheckBox *> m_kinds;
};

} // namespace zelvio::backoffice
