#pragma once

#include "datastore/params.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QPushButton;

namespace zelvio::session {
class AppContext;
}
namespace zelvio::ui {
class DataGrid;
}

namespace zelvio::products {

class TKayitBilgi_Form;

// "ÜRÜN HAREKETLERİ": the movements of one product (the data module's mqUrunHar), newest first.
// "İşlem Bul" narrows them through the filter dialog; a search that finds nothing says so and
// shows the full list again.
class TurunHareket_Form : public QDialog {
    Q_OBJECT
public:
    explicit TurunHareket_Form(session::AppContext &context, QWidget *parent = nullptr);

    // Shows the movements of the product `productId` modally.
    int Giris(qint64 productId);
    // Reads the product's movements (all of them).
    void showAll(qint64 productId);
    // Reads the product's movements that meet `where` (conditions with ":NAME" markers, values in
    // `params`); when none does, the message comes and the full list is read again. False then.
    bool showFound(const QStringList &where, const datastore::Params &params);

    // "İşlem Bul" runs this instead of the filter dialog (runMovementFind).
    void setFindRunner(std::function<void(TurunHareket_Form &)> runner) { m_findRunner = std::move(runner); }
    void setRecordInfo(std::function<TKayitBilgi_Form *()> provider) { m_recordInfo = std::move(provider); }

    void btnIslemBulClick();
    void btnKayitBilgiClick();

    qint64 productId() const { return m_productId; }
    ui::DataGrid *grid = nullptr;
    QPushButton *btnIslemBul = nullptr;
    QPushButton *btnKayitBilgi = nullptr;
    QPushButton *btnKapat = nullptr;

private:
    void run(const QStringList &where, const datastore::Params &params);

    session::AppContext &m_context;
    qint64 m_productId = 0;
    std::function<void(TurunHareket_Form &)> m_findRunner;
    std::function<TKayitBilgi_Form *()> m_recordInfo;
    TKayitBilgi_Form *m_ownRecordInfo = nullptr;
};

} // namespace zelvio::products
