#pragma once

#include "reports/ui/value_editor.h"

#include <QVariant>

class QLineEdit;
class QToolButton;

namespace zelvio::reports {

// The text editor: a from and a to text, each with a "..." lookup when the row offers one. A typed
// from text is matched as a prefix, a chosen one exactly; a range typed backwards is turned round.
class TRaporParam;

class TmStringForm : public ValueEditor {
    Q_OBJECT
public:
    // `run` is the report run whose lookups the list buttons use; null: a row without lookups.
    TmStringForm(TKolonParam &param, TRaporParam *run, QWidget *parent = nullptr);

    QLineEdit *eDeger1 = nullptr;
    QLineEdit *eDeger2 = nullptr;
    QToolButton *btnListe1 = nullptr;
    QToolButton *btnListe2 = nullptr;

    // The lookup of the row's browser for `edit`; nothing without a lookup procedure.
    void lookup(QLineEdit *edit);

protected:
    bool canConfirm() const override;
    void store() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leaveEdit(QLineEdit *edit);
    void updateEdits();

    bool m_fromTyped = false;
    bool m_valModified = false;
    QVariant m_id1, m_id2; // the record ids the lookup put on the edits; null when typed
    TRaporParam *m_run = nullptr;
};

} // namespace zelvio::reports
