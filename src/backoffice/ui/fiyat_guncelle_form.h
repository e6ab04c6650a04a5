#pragma once

#include "backoffice/price_update.h"
#include "ui/grid_column.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QTabWidget;

namespace zelvio::reports {
struct FilterConditions;
}
namespace zelvio::session {
class AppContext;
}
namespace zelvio::ui {
class KeysetModel;
class KeysetView;
} // namespace zelvio::ui

namespace zelvio::backoffice {

class TYeniFiyat_Form;

// "FİYAT GÜNCELLE": the products, narrowed with "Filtrele", whose sale prices "Zam Yap" and
// "İndirim Yap" change all at once. The list is read page by page from the server (a catalogue of
// any size opens at once) and sorted there by header clicks; it is read-only. A change writes the
// listed products' prices in one statement over the same conditions as the list, all or nothing
// (applyPriceChange); when the products matching the conditions are no longer the ones counted,
// nothing is written, the user is told and the list is read again.
class TFiyatGuncelle_Form : public QDialog {
    Q_OBJECT
public:
    explicit TFiyatGuncelle_Form(session::AppContext &context, QWidget *parent = nullptr);
    ~TFiyatGuncelle_Form() override;

    // Every product, in barcode order, modally. Each opening starts unfiltered.
    int Giris();
    // What Giris does before it shows the window.
    void start();

    // The change dialog (the window registry hands its own in); without it the window makes one.
    void setChangeDialog(std::function<TYeniFiyat_Form *()> provider) { m_changeDialog = std::move(provider); }

    void btnZamYapClick();
    void btnIndirimYapClick();
    void btnFiltreleClick();

    // Reads the list again with these conditions and, when it names list columns, that order.
    void showFound(const reports::FilterConditions &conditions);
    // Reads the list again as it is, keeping the focused row where it was.
    void refresh();

    QTabWidget *pcSayfa = nullptr;
    ui::KeysetView *grid = nullptr;
    ui::KeysetModel *model = nullptr;
    QPushButton *btnZamYap = nullptr;
    QPushButton *btnIndirimYap = nullptr;
    QPushButton *btnFiltrele = nullptr;
    QPushButton *btnKapat = nullptr;

    // The list's columns, in order.
    static ui::GridColumns listColumns();

    // Products whose old and new prices the question before a change shows.
    static constexpr int kPreviewRows = 5;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void changePrices(PriceDirection direction);
    TYeniFiyat_Form *changeDialog();

    session::AppContext &m_context;
    ProductFilter m_filter;
    std::function<TYeniFiyat_Form *()> m_changeDialog;
    TYeniFiyat_Form *m_ownChangeDialog = nullptr;
};

} // namespace zelvio::backoffice
