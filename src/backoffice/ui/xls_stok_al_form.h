#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;
class QTableView;
class QTabWidget;

namespace zelvio::session {
class AppContext;
}

namespace zelvio::backoffice {

class ImportGridModel;

inline constexpr const char16_t *kXlsStokAlCaption = u"Stok Kartları İçeri Aktar";
inline constexpr const char16_t *kXlsStokAlTab = u"Stok Kartı İçe Aktarım";
inline constexpr const char16_t *kXlsFileFilter = u"XLS Dosyaları (*.xls *.xlsx)";

// Spreadsheet import ("Excel Stok Yükle"): a sheet is loaded into the grid, the user names in the
// yellow row which column holds which product field, selects the first row to import and starts
// the import. The work itself is StockImport's; this window shows it and keeps repainting.
class TfXLSStokAL : public QDialog {
    Q_OBJECT
public:
    explicit TfXLSStokAL(session::AppContext &context, QWidget *parent = nullptr);

    // Opens the window modally with an empty grid.
    int Giris();

    void btnDosyaYukleClick();
    void btnAktarimiBaslatClick();

    // Loads a sheet into the grid (what "Dosya Yükle" does once a file is chosen); false after
    // showing why it could not be read.
    bool loadFile(const QString &path);
    bool isImporting() const { return m_importing; }

    QTabWidget *pcXls = nullptr;
    QTableView *sgStok = nullptr;
    ImportGridModel *gridModel = nullptr;
    QPushButton *btnDosyaYukle = nullptr;
    QPushButton *btnAktarimiBaslat = nullptr;
    QPushButton *btnKapat = nullptr;
    QProgressBar *pbAktarim = nullptr;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setImporting(bool importing);

    session::AppContext &m_context;
    bool m_importing = false;
};

} // namespace zelvio::backoffice
