#pragma once

#include "devices/nonplu_definition.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace zelvio {
class Prompter;
}
namespace zelvio::datastore {
class Dataset;
class TDM;
} // namespace zelvio::datastore
namespace zelvio::ui {
class DataGrid;
}

namespace zelvio::devices {

inline constexpr const char16_t *kNonPluFormCaption = u"NPlu Barkod Tanımları";
inline constexpr const char16_t *kNonPluDeleteQuestion = u"Seçilen NPlu tanımı silinecek onaylıyor musunuz?";
inline constexpr const char16_t *kNonPluEmptyGridText = u"<Kayıt yok !>";

// The scale-barcode definitions, on mqNPlu: one row per prefix, listed in a read-only grid and edited
// in the panel beside it. The panel's boxes are named after the columns and bound to the row.
//
// Keyboard: Ins adds, Enter (or a double-click) on the grid edits, Del on the grid deletes, Enter in
// the panel saves and Esc in the panel cancels; Esc while browsing closes the window.
class TNonPlu_Form : public QDialog {
    Q_OBJECT
public:
    TNonPlu_Form(datastore::TDM &dm, Prompter &prompter, QWidget *parent = nullptr);

    int Giris();

    void btnEkleClick();
    void btnDuzeltClick();
    void btnSilClick();
    void btnKapatClick();
    void btnKaydetClick();
    void btnVazgecClick();

    // Panel filled from the focused row, or emptied when there is none.
    void showCurrentRow();
    // Toolbar for browsing, panel and its buttons for inserting or editing.
    void updateModes();
    // The layout the panel describes right now, as the save checks see it.
    NonPluDefinition definitionOnScreen() const;

    ui::DataGrid *gridNPlu = nullptr;
    QGroupBox *PanelData = nullptr;
    QComboBox *NPLU_NO = nullptr;
    QSpinBox *NPLU_PLUBOYUT = nullptr;
    QComboBox *NPLU_KONTROL_HANESI = nullptr;
    QComboBox *NPLU_FMTURU = nullptr;
    QSpinBox *NPLU_FMBOYUT = nullptr;
    QSpinBox *NPLU_ONDALIKBOYUT = nullptr;
    QPushButton *btnEkle = nullptr;
    QPushButton *btnDuzelt = nullptr;
    QPushButton *btnSil = nullptr;
    QPushButton *btnKapat = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *btnVazgec = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QComboBox *addChoice(const QString &field, const QString &caption, int tag, const QStringList &items);
    QSpinBox *addNumber(const QString &field, const QString &caption, const QString &hint);
    void focusFieldOf(const QString &message);

    datastore::Dataset &m_nplu;
    Prompter &m_prompter;
};

} // namespace zelvio::devices
