/*
 * Shows a report while it is still being laid out. start() obtains a LayoutRun and its result; a
 * zero-interval timer then calls prepareSlice(), which lays out for a short time, refreshes the
 * window and rearms the timer, so that input is handled in between. finishPreparation() takes over
 * when the run completes, fails or is stopped. m_run is set just while layout is going on,
 * m_complete opens printing and PDF export, and updateControls() derives the controls from these
 * two and the page numbers.
 */
#include "reportengine/ui/preview_window.h"
#include "reportengine/report.h"
#include "reportengine/ui/file_chooser.h"
#include "reportengine/ui/page_view.h"
#include "reportengine/ui/print_dialog.h"

#include "util/prompter.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvio::reportengine::ui {

namespace {

// Long enough to lay out a few pages, short enough that the window answers the mouse at once.
constexpr int kSliceMs = 30;

const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};
// Positions in cZoom after the five entries of kZooms. A new fixed zoom shifts both, and may shift
// the start index 2, which stands for 100%.
constexpr int kZoomWidth = 5;
constexpr int kZoomPage = 6;

QToolButton *toolButton(const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

PreviewWindow::PreviewWindow(Report &report, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_report(report), m_prompter(prompter)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QString::fromUtf16(kPreviewCaption));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 760);

    btnYazdir = toolButton(QStringLiteral("Yazdır"), QStringLiteral("Yazdır (Ctrl+P)"), this);
    btnPdf = toolButton(QStringLiteral("PDF"), QStringLiteral("PDF olarak kaydet"), this);
    btnIlk = toolButton(QStringLiteral("|<"), QStringLiteral("İlk sayfa (Home)"), this);
    btnOnceki = toolButton(QStringLiteral("<"), QStringLiteral("Önceki sayfa (Page Up)"), this);
    btnSonraki = toolButton(QStringLiteral(">"), QStringLiteral("Sonraki sayfa (Page Down)"), this);
    btnSon = toolButton(QStringLiteral(">|"), QStringLiteral("Son sayfa (End)"), this);
    btnUzaklas = toolButton(QStringLiteral("−"), QStringLiteral("Uzaklaş (-)"), this);
    btnYakinlas = toolButton(QStringLiteral("+"), QStringLiteral("Yakınlaş (+)"), this);
    eSayfa = new QSpinBox(this);
    eSayfa->setRange(1, 1);
    // Typing 12 then goes straight to page 12, without a stop at page 1.
    eSayfa->setKeyboardTracking(false);
    lSayfaSayisi = new QLabel(QStringLiteral("/ 0"), this);
    cZoom = new QComboBox(this);
    for (double z : kZooms)
        cZoom->addItem(QStringLiteral("%%1").arg(qRound(z * 100)));
    cZoom->addItem(QStringLiteral("Sayfa genişliği"));
    cZoom->addItem(QStringLiteral("Tüm sayfa"));
    cZoom->setCurrentIndex(2);
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    // Otherwise Enter, pressed in the page box for instance, could press this button and close the
    // window.
    btnKapat->setAutoDefault(false);

    auto *tools = new QHBoxLayout;
    tools->addWidget(btnYazdir);
    tools->addWidget(btnPdf);
    tools->addSpacing(16);
    tools->addWidget(btnIlk);
    tools->addWidget(btnOnceki);
    tools->addWidget(new QLabel(QStringLiteral("Sayfa"), this));
    tools->addWidget(eSayfa);
    tools->addWidget(lSayfaSayisi);
    tools->addWidget(btnSonraki);
    tools->addWidget(btnSon);
    tools->addSpacing(16);
    tools->addWidget(btnUzaklas);
    tools->addWidget(cZoom);
    tools->addWidget(btnYakinlas);
    tools->addStretch();
    tools->addWidget(btnKapat);

    pageView = new PageView(this);
    scroll = new QScrollArea(this);
    scroll->setWidget(pageView);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Dark);

    lDurum = new QLabel(this);
    btnDurdur = new QPushButton(QStringLiteral("Durdur"), this);
    btnDurdur->setAutoDefault(false);
    auto *status = new QHBoxLayout;
    status->addWidget(lDurum, 1);
    status->addWidget(btnDurdur);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(scroll, 1);
    layout->addLayout(status);

    connect(btnYazdir, &QToolButton::clicked, this, &PreviewWindow::btnYazdirClick);
    connect(btnPdf, &QToolButton::clicked, this, &PreviewWindow::btnPdfClick);
    connect(btnDurdur, &QPushButton::clicked, this, &PreviewWindow::btnDurdurClick);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnIlk, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(btnOnceki, &QToolButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(btnSonraki, &QToolButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(btnSon, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(eSayfa, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    connect(btnUzaklas, &QToolButton::clicked, this, [this] { setZoom(pageView->zoom() / 1.25); });
    connect(btnYakinlas, &QToolButton::clicked, this, [this] { setZoom(pageView->zoom() * 1.25); });
    // Also sent when the same entry is picked again, so a fit can be renewed after the window was
    // resized.
    connect(cZoom, &QComboBox::activated, this, [this] { applyZoomChoice(); });

    m_slice.setSingleShot(true);
    // Fires as soon as waiting events are handled; single shot, so prepareSlice() decides whether
    // there is a next one.
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &PreviewWindow::prepareSlice);
    updateControls();
}

PreviewWindow::~PreviewWindow() = default;

bool PreviewWindow::start()
{
    m_run = m_report.startPreparation();
    if (!m_run) {
        m_prompter.errorMessage(m_report.lastError());
        return false;
    }
    // Taken before the first step: the run adds pages to this shared result, and pageCount() sees
    // them grow.
    m_pages = m_run->result();
    m_complete = false;
    lDurum->setText(QStringLiteral("Rapor hazırlanıyor…"));
    m_slice.start();
    updateControls();
    return true;
}

// Returns 0 without opening when the start failed; the message has been shown by then.
int PreviewWindow::Giris()
{
    if (!start())
        return 0;
    return exec();
}

bool PreviewWindow::isPreparing() const { return m_run != nullptr; }

int PreviewWindow::pageCount() const { return m_pages ? m_pages->pageCount() : 0; }

int PreviewWindow::currentPage() const { return pageView->page(); }

void PreviewWindow::prepareSlice()
{
    // A late timeout after the run has gone does nothing.
    if (!m_run)
        return;
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    // The clock is looked at between steps, so a long step overruns the slice.
    while (more && clock.elapsed() < kSliceMs)
        more = m_run->step();
    // The view gets its report with the first page. The order matters: fitting the zoom needs the
    // size of a real page, which the view knows only once the report is set.
    if (pageCount() > 0 && !pageView->report()) {
        pageView->setReport(m_pages);
        applyZoomChoice();
        showPage(0);
    }
    const LayoutProgress p = m_run->progress();
    if (p.pass < p.passes)
        lDurum->setText(QStringLiteral("Sayfalar sayılıyor… %1 / %2 satır").arg(p.rowsDone).arg(p.rowsTotal));
    else
        lDurum->setText(QStringLiteral("Rapor hazırlanıyor… %1 sayfa").arg(pageCount()));
    updateControls();
    Q_EMIT pagesChanged(pageCount());
    if (more)
        m_slice.start();
    else
        finishPreparation();
}

// Needs m_run set. It is moved out first, so that isPreparing() is already false for the signals,
// the message box and the done() that reject() leads to.
void PreviewWindow::finishPreparation()
{
    std::unique_ptr<LayoutRun> run = std::move(m_run);
    m_slice.stop();
    // Pages made before a failure or a stop stay on view but cannot be printed, as m_complete
    // remains false; a failure without pages closes the window.
    if (run->failed()) {
        lDurum->setText(QStringLiteral("Rapor hazırlanamadı."));
        updateControls();
        m_prompter.errorMessage(run->error());
        if (pageCount() == 0)
            reject();
    } else if (run->cancelled()) {
        lDurum->setText(QStringLiteral("Durduruldu: %1 sayfa hazırlandı; yazdırmak için raporu yeniden açın.").arg(pageCount()));
    } else {
        m_complete = true;
        m_report.adopt(m_pages);
        lDurum->setText(QStringLiteral("%1 sayfa").arg(pageCount()));
        // Still unset only if the report ended without a page, because prepareSlice() sets it at
        // the first one.
        if (!pageView->report()) {
            pageView->setReport(m_pages);
            applyZoomChoice();
        }
    }
    updateControls();
    Q_EMIT pagesChanged(pageCount());
    Q_EMIT preparationFinished();
}

// To be called after a change of page, page count, m_run or m_complete. With no pages the four
// movement buttons are off, since page and count are both 0.
void PreviewWindow::updateControls()
{
    const int count = pageCount();
    const int page = currentPage();
    btnYazdir->setEnabled(m_complete);
    btnPdf->setEnabled(m_complete);
    btnDurdur->setVisible(m_run != nullptr);
    btnIlk->setEnabled(page > 0);
    btnOnceki->setEnabled(page > 0);
    btnSonraki->setEnabled(page + 1 < count);
    btnSon->setEnabled(page + 1 < count);
    // Otherwise setting the box would send valueChanged, and showPage() would run again, scroll to
    // the top and come back here.
    const QSignalBlocker block(eSayfa);
    eSayfa->setRange(1, qMax(1, count));
    eSayfa->setValue(page + 1);
    lSayfaSayisi->setText(m_complete || !m_run ? QStringLiteral("/ %1").arg(count) : QStringLiteral("/ %1…").arg(count));
}

// Out-of-range requests are ignored, so callers pass currentPage() - 1 or + 1 unchecked: with 3
// pages, index 3 has no effect.
void PreviewWindow::showPage(int page)
{
    if (page < 0 || page >= pageCount())
        return;
    pageView->setPage(page);
    scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void PreviewWindow::setZoom(double zoom)
{
    pageView->setZoom(zoom);
    updateControls();
}

// A fit is worked out once, for the viewport's size at this moment. An index of -1, no choice,
// changes nothing.
void PreviewWindow::applyZoomChoice()
{
    const int i = cZoom->currentIndex();
    if (i == kZoomWidth)
        setZoom(pageView->zoomForWidth(scroll->viewport()->width()));
    else if (i == kZoomPage)
        setZoom(pageView->zoomForPage(scroll->viewport()->size()));
    else if (i >= 0 && i < kZoomWidth)
        setZoom(kZooms[i]);
}

void PreviewWindow::btnYazdirClick()
{
    // Ctrl+P comes here without passing the button, so its disabled state is not enough.
    if (!m_complete)
        return;
    // Printing from the preview is the user's choice of printer, copies and pages.
    PrintOptions options = m_report.printOptions();
    options.showDialog = true;
    QString error;
    const PrintDialogHook dialog = m_printDialog ? m_printDialog : qtPrintDialog(this);
    // Outcomes other than Failed bring no message.
    if (printReport(*m_pages, options, dialog, &error) == PrintOutcome::Failed)
        m_prompter.errorMessage(error);
}

void PreviewWindow::btnPdfClick()
{
    if (!m_complete)
        return;
    // Made on first use; m_ownChooser keeps it alive while m_chooser just points to it.
    if (!m_chooser) {
        m_ownChooser = std::make_unique<QtFileChooser>();
        m_chooser = m_ownChooser.get();
    }
    const QString name = (m_pages->title.isEmpty() ? QStringLiteral("rapor") : m_pages->title) + QStringLiteral(".pdf");
    QString path = m_chooser->saveFileName(this, QStringLiteral("PDF olarak kaydet"), QDir::home().filePath(name),
                                           QStringLiteral("PDF dosyaları (*.pdf)"));
    if (path.isEmpty())
        return;
    // "fatura" becomes "fatura.pdf", "Fatura.PDF" stays as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!exportPdf(*m_pages, path, &error))
        m_prompter.errorMessage(error);
}

void PreviewWindow::btnDurdurClick()
{
    if (m_run) {
        // Comes before finishPreparation(), which asks the run whether it was cancelled.
        m_run->cancel();
        finishPreparation();
    }
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(currentPage() + 1);
        return;
    case Qt::Key_PageUp:
        showPage(currentPage() - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        return;
    case Qt::Key_Plus:
        setZoom(pageView->zoom() * 1.25);
        return;
    case Qt::Key_Minus:
        setZoom(pageView->zoom() / 1.25);
        return;
    case Qt::Key_P:
        if (event->modifiers() & Qt::ControlModifier) {
            btnYazdirClick();
            return;
        }
        break;
    default:
        break;
    }
    // P without Ctrl also ends up here, as does Esc, with which QDialog closes the window.
    QDialog::keyPressEvent(event);
}

// The close button, Esc and reject() lead here. If a run is still going on, finishPreparation() is
// bypassed: no message appears, preparationFinished is not sent and the pages are not adopted.
void PreviewWindow::done(int result)
{
    // Closing while the report is still being laid out stops the layout.
    if (m_run) {
        m_slice.stop();
        m_run->cancel();
        m_run.reset();
    }
    QDialog::done(result);
}

void WindowPreviewer::preview(Report &report)
{
    // Giris() blocks until the window closes, so the window's reference to `report` is needed no
    // longer than this call.
    PreviewWindow window(report, m_prompter, m_parent);
    window.Giris();
}

} // namespace zelvio::reportengine::ui
