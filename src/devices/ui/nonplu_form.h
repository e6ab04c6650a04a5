#pragma once

#include "devices/nonplu_definition.h"
#include "ui/list_window.h"

class QComboBox;
class QSpinBox;

namespace zelvio::ui {
class DataGrid;
}

namespace zelvio::devices {

inline constexpr const char16_t *kNonPluFormCaption = u"NPlu Barkod Tanımları";
inline constexpr const char16_t *kNonPluDeleteQuestion = u"Seçilen NPlu tanımı silinecek onaylıyor musunuz?";
inline constexpr const char16_t *kNonPluEmptyGridText = u"<Kayıt yok !>";

// The scale-barcode definitions, on mqNPlu: one row per prefix, listed in the grid and edited in the
// panel beside it (the list window's modes and keys). Its own rules: the layout checks before a save,
// and every saved layout is stamped as EAN-13.
class TNonPlu_Form : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TNonPlu_Form(session::AppContext &context, QWidget *parent = nullptr);

    // The layout the panel describes right now, as the save checks see it.
    NonPluDefinition definitionOnScreen() const;

    ui::DataGrid *gridNPlu = nullptr;
    QComboBox *NPLU_NO = nullptr;
    QSpinBox *NPLU_PLUBOYUT = nullptr;
    QComboBox *NPLU_KONTROL_HANESI = nullptr;
    QComboBox *NPLU_FMTURU = nullptr;
    QSpinBox *NPLU_FMBOYUT = nullptr;
    QSpinBox *NPLU_ONDALIKBOYUT = nullptr;

protected:
    QString checkBeforeSave() override;
    void focusAfterRefusal(const QString &message) override;
    void writeRow() override;
    QString deleteQuestion() const override { return QString::fromUtf16(kNonPluDeleteQuestion); }

private:
    QComboBox *addNumberedChoice(const QString &field, const QString &caption, int tag, const QStringList &items);
};

} // namespace zelvio::devices
