#pragma once

#include "reportengine/report_output.h"
#include "reportengine/report_previewer.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace zelvio {
class Prompter;
}

namespace zelvio::reportengine {
class LayoutRun;
class Report;
struct PreparedReport;
} // namespace zelvio::reportengine

namespace zelvio::reportengine::ui {

class FileChooser;
class PageView;

inline constexpr const char16_t *kPreviewCaption = u"Önizleme";

// The report preview: pages with zoom and page navigation, printing and PDF export. The report is
// laid out in slices between screen updates, so the first page shows while later ones are still
// being prepared; the status line counts them and "Durdur" stops a long report.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    PreviewWindow(Report &report, Prompter &prompter, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // Starts preparing and shows the window modally. 0 without a window when the report cannot be
    // prepared (the reason is shown).
    int Giris();
    // Starts preparing without showing (Giris does both); false when the report cannot start.
    bool start();

    void setFileChooser(FileChooser *chooser) { m_chooser = chooser; }
    // The print dialog of "Yazdır" (Qt's unless set).
    void setPrintDialog(PrintDialogHook hook) { m_printDialog = std::move(hook); }

    bool isPreparing() const;
    int pageCount() const;
    int currentPage() const; // 0-based
    void showPage(int page);
    void setZoom(double zoom);

    void btnYazdirClick();
    void btnPdfClick();
    void btnDurdurClick();

    PageView *pageView = nullptr;
    QScrollArea *scroll = nullptr;
    QToolButton *btnYazdir = nullptr;
    QToolButton *btnPdf = nullptr;
    QToolButton *btnIlk = nullptr;
    QToolButton *btnOnceki = nullptr;
    QToolButton *btnSonraki = nullptr;
    QToolButton *btnSon = nullptr;
    QToolButton *btnUzaklas = nullptr;
    QToolButton *btnYakinlas = nullptr;
    QComboBox *cZoom = nullptr;
    QSpinBox *eSayfa = nullptr;
    QLabel *lSayfaSayisi = nullptr;
    QLabel *lDurum = nullptr;
    QPushButton *btnDurdur = nullptr;
    QPushButton *btnKapat = nullptr;

Q_SIGNALS:
    // After each slice of preparation (page count so far) and once at the end.
    void pagesChanged(int pages);
    void preparationFinished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void prepareSlice();
    void finishPreparation();
    void updateControls();
    void applyZoomChoice();

    Report &m_report;
    Prompter &m_prompter;
    FileChooser *m_chooser = nullptr;
    std::unique_ptr<FileChooser> m_ownChooser;
    PrintDialogHook m_printDialog;
    std::unique_ptr<LayoutRun> m_run;
    std::shared_ptr<PreparedReport> m_pages;
    QTimer m_slice;
    bool m_complete = false;
};

// The program's previewer: the preview window over the given parent.
class WindowPreviewer : public ReportPreviewer {
public:
    WindowPreviewer(Prompter &prompter, QWidget *parent) : m_prompter(prompter), m_parent(parent) {}
    void preview(Report &report) override;

private:
    Prompter &m_prompter;
    QWidget *m_parent;
};

} // namespace zelvio::reportengine::ui
