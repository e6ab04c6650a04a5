#pragma once

#include "backoffice/inventory_count.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;

namespace zelvio::session {
class AppContext;
}

namespace zelvio::backoffice {

class InventoryLinesModel;

inline constexpr const char16_t *kTerminalFileFilter = u"Text Dosyası (*.txt)";

// Inventory count ("Envanter"): the count file of a hand-held terminal is loaded and compared with
// the stock on hand; "&Tamam" makes the counted quantities the new stock. The work is
// InventoryCount's; this window shows the lines, filters, prints and exports them.
class TPDT_EnvanterForm : public QDialog {
    Q_OBJECT
public:
    explicit TPDT_EnvanterForm(session::AppContext &context, QWidget *parent = nullptr);

    // Opens the window modally, reset to an empty count.
    int Giris();

    void btnDosyaYukleClick();
    void btnYazdirClick();
    void btnTamamClick();
    void btnVazgecClick();
    void cbFiltreChange();
    enum class ExportKind { Xlsx, Html, Csv, Odt };
    void exportLines(ExportKind kind);

    // Loads a count file (what "Dosya Yükle" does once a file is chosen); false after showing why
    // it could not be loaded.
    bool loadFile(const QString &path);
    void resetWindow();
    const InventoryCount &count() const { return m_count; }

    // Wired by the program: the main window's status bar, the session's clock, the folder of the
    // unmatched-barcode log (the program's folder), and printing (the printer box by default).
    std::function<void(const QString &)> setStatusText;
    std::function<QDateTime()> clock;
    QString logFolder;
    std::function<void(const QString &title, const QString &html)> printDocument;

    QTabWidget *pcEnvanter = nullptr;
    QTableView *sgEnvanter = nullptr;
    InventoryLinesModel *linesModel = nullptr;
    QComboBox *cbFiltre = nullptr;
    QLineEdit *eFarkTutar = nullptr;
    QPushButton *btnDosyaYukle = nullptr;
    QPushButton *btnDisaAktar = nullptr;
    QPushButton *btnYazdir = nullptr;
    QPushButton *btnTamam = nullptr;
    QPushButton *btnVazgec = nullptr;
    QAction *aXls = nullptr;
    QAction *aHtml = nullptr;
    QAction *aCsv = nullptr;
    QAction *aDoc = nullptr;

private:
    void showTotal();
    InventoryFilter currentFilter() const;
    QString logPath() const;

    session::AppContext &m_context;
    InventoryCount m_count;
};

} // namespace zelvio::backoffice
