#pragma once

#include "reports/ui/value_editor.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zelvio::reports {

// The list editor: the available choices on the left, "Seçilenler" on the right, and buttons that
// move the highlighted or all items across.
class TmListLinkForm : public ValueEditor {
    Q_OBJECT
public:
    TmListLinkForm(TKolonParam &param, QWidget *parent = nullptr);

    QListWidget *lbSecenekler = nullptr;
    QListWidget *lbSecilenler = nullptr;
    QPushButton *btnEkle = nullptr;
    QPushButton *btnTumunuEkle = nullptr;
    QPushButton *btnCikart = nullptr;
    QPushButton *btnHepsiniCikart = nullptr;

    void moveCurrent(QListWidget *from, QListWidget *to);
    void moveAll(QListWidget *from, QListWidget *to);

protected:
    bool canConfirm() const override { return true; }
    void store() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateButtons();
};

} // namespace zelvio::reports
