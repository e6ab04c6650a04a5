#pragma once

#include "datastore/params.h"
#include "products/catalogue_rules.h"

#include <QDialog>
#include <functional>

class QAction;
class QMenu;
class QPushButton;

namespace zelvio::session {
class AppContext;
}
namespace zelvio::ui {
class KeysetModel;
class KeysetView;
class PermissionGate;
} // namespace zelvio::ui

namespace zelvio::products {

class TKayitBilgi_Form;
class TurunGiris_Form;
class TurunHareket_Form;

// The product list "ÜRÜNLER". It reads the catalogue page by page from the server (ui::KeysetModel),
// so a shop with a million products opens it as fast as one with a hundred. Sorting (header
// clicks) and typed searches go to the server too.
//
// The main list opens the product card, the movements and the record information of the focused
// product and deletes products. Every other instance is a picker: Enter or a double-click chooses
// the focused product and closes the window with OK (Giris with a result).
class Turunler_Form : public QDialog {
    Q_OBJECT
public:
    enum class Role { MainList, Picker };

    Turunler_Form(session::AppContext &context, Role role, QWidget *parent = nullptr);
    ~Turunler_Form() override;

    Role role() const { return m_role; }

    // The main list, modally.
    int Giris();
    // A picker: incremental search starts on the column `ifind` (empty: the barcode), sorted
    // ascending; `result` gets the chosen product, mresult 1 when one was chosen.
    int Giris(const QString &ifind, returnvalues &result);

    // What the list needs of the rest of the program (the window registry hands its windows in);
    // without them the list makes its own.
    void setCard(std::function<TurunGiris_Form *()> provider) { m_card = std::move(provider); }
    void setMovements(std::function<TurunHareket_Form *()> provider) { m_movements = std::move(provider); }
    void setRecordInfo(std::function<TKayitBilgi_Form *()> provider) { m_recordInfo = std::move(provider); }
    // Removes a deleted product's quick-sale button from the main window.
    void setQuickSaleButtonRemover(std::function<void(qint64 productId)> remover) { m_removeButton = std::move(remover); }
    // "Etiket" (label printing).
    void setLabelAction(std::function<void(qint64 productId)> action) { m_label = std::move(action); }
    // "Ürün Bul": by default the filter dialog (runProductFind), which calls showFound() with what
    // the user asked for.
    void setFindRunner(std::function<void(Turunler_Form &)> runner) { m_findRunner = std::move(runner); }

    // Reads the list again with these conditions (ANDed, ":NAME" markers) and, when `orderBy` names
    // columns of the list, that order; the first row becomes current.
    void showFound(const QStringList &where, const datastore::Params &params, const QString &orderBy);
    // Reads the list again as it is (same conditions and order), keeping `productId` focused when
    // it is still there.
    void refresh(qint64 productId = 0);

    // The focused product's URUN_ID, or 0.
    qint64 currentProductId() const;
    int currentRow() const;
    void setCurrentRow(int row);
    // The chosen product after a picker closed.
    const returnvalues &chosen() const { return m_result; }
    // Opens the list as Giris does, without showing it: the whole catalogue (no conditions) in the
    // ascending order of `ifind` (empty: the barcode), the first row focused in that column.
    void start(const QString &ifind = {});

    void btnYeniClick();
    void btnDuzeltClick();
    void btnInceleClick();
    void btnSilClick();
    void btnBulClick();
    void btnHareketlerClick();
    void btnKayitBilgiClick();
    void btnEtiketClick();
    void pmKayitSayisiClick();
    void gridDblClick();
    void gridEnter();

    ui::KeysetView *grid = nullptr;
    ui::KeysetModel *model = nullptr;
    QPushButton *btnYeni = nullptr;
    QPushButton *btnDuzelt = nullptr;
    QPushButton *btnIncele = nullptr;
    QPushButton *btnSil = nullptr;
    QPushButton *btnBul = nullptr;
    QPushButton *btnHareketler = nullptr;
    QPushButton *btnKayitBilgi = nullptr;
    QPushButton *btnEtiket = nullptr;
    QPushButton *btnKapat = nullptr;
    QMenu *popupMenu = nullptr;
    QAction *pmYeni = nullptr;
    QAction *pmDuzelt = nullptr;
    QAction *pmIncele = nullptr;
    QAction *pmKayitBilgi = nullptr;
    QAction *pmKayitSayisi = nullptr;

    // The layout file beside the program and the view name in it.
    static QString layoutFileName() { return QStringLiteral("urunler.ini"); }
    static QString layoutViewName() { return QStringLiteral("tvUrun"); }
    void saveLayout() const;
    void restoreLayout();
    // Buttons, menu items and the guarded columns as the logged-in user may use them.
    void applyPermissions();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openCard(int mode);
    void choose();
    bool positionOn(qint64 productId);
    void setDefaultLayout();

    session::AppContext &m_context;
    Role m_role;
    returnvalues m_result;
    QString m_ifind;
    std::function<TurunGiris_Form *()> m_card;
    std::function<TurunHareket_Form *()> m_movements;
    std::function<TKayitBilgi_Form *()> m_recordInfo;
    std::function<void(qint64)> m_removeButton;
    ui::PermissionGate *m_gate = nullptr;
    std::function<void(qint64)> m_label;
    std::function<void(Turunler_Form &)> m_findRunner;
    TurunGiris_Form *m_ownCard = nullptr;
    TurunHareket_Form *m_ownMovements = nullptr;
    TKayitBilgi_Form *m_ownRecordInfo = nullptr;
};

} // namespace zelvio::products
