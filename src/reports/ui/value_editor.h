#pragma once

#include "reports/kolon_param.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QValidator;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace zelvio::reports {

// What every value editor shares: the window titled "Filtreler", one tab captioned with the row's
// caption holding the edits, and a confirm and a cancel button. The row changes only on confirm; a
// cancelled or closed editor leaves it as it was.
class ValueEditor : public QDialog {
    Q_OBJECT
public:
    ~ValueEditor() override;

    // Shows the editor modally; true when the user confirmed (the row then holds the new values).
    bool Giris();
    // Confirms as the button does: false (and nothing stored) while the confirm rule forbids it.
    bool confirm();
    TKolonParam &param() { return m_param; }

    QTabWidget *pcSayfa = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnVazgec = nullptr;

protected:
    ValueEditor(TKolonParam &param, QWidget *parent);
    // The tab's page, for the edits of the subclass.
    QWidget *page() const { return m_page; }
    QVBoxLayout *pageLayout() const { return m_layout; }
    // Puts the from and to edits on the page as "Başlangıç" and "Bitiş", named eDeger1 and eDeger2,
    // and re-checks the confirm rule whenever either changes. A number editor passes the validator
    // its edits share; they are then right-aligned.
    void addRangeEdits(QLineEdit *from, QLineEdit *to, QValidator *numbers = nullptr);
    // Enables the confirm button by the editor's rule; subclasses call it when an edit changes.
    void updateConfirm();
    virtual bool canConfirm() const = 0;
    // Writes the edits into the row.
    virtual void store() = 0;

    TKolonParam &m_param;

private:
    QWidget *m_page = nullptr;
    QVBoxLayout *m_layout = nullptr;
};

} // namespace zelvio::reports
