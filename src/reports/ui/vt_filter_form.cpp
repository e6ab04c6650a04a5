/*
 * Shows the parameters of a report run as a list and lets the user edit, clear and run them. The
 * run owns the values; the list holds only their texts, and the row number is the link between the
 * two. prepare must come first, since it remembers the run and fills the list. Editing and
 * clearing then change the run's row and refresh its text through showRow, and running the report
 * uses the same run object, so it sees the edited values.
 */
#include "reports/ui/vt_filter_form.h"

#include "reports/ui/m_combo_form.h"
#include "reports/ui/m_date_form.h"
#include "reports/ui/m_datetime_form.h"
#include "reports/ui/m_float_form.h"
#include "reports/ui/m_integer_form.h"
#include "reports/ui/m_list_link_form.h"
#include "reports/ui/m_string_form.h"
#include "reportengine/ui/preview_window.h"
#include "reports/rapor_param.h"
#include "session/app_context.h"
#include "session/run_command.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zelvio::reports {

TVtFilter_Form::TVtFilter_Form(session::AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Süzgeç"));
    auto *layout = new QVBoxLayout(this);
    pnlBaslik = new QLabel(this);
    pnlBaslik->setObjectName(QStringLiteral("pnlBaslik"));
    QFont bold = pnlBaslik->font();
    bold.setBold(true);
    pnlBaslik->setFont(bold);
    layout->addWidget(pnlBaslik);

    lvParametreler = new QTreeWidget(this);
    lvParametreler->setObjectName(QStringLiteral("lvParametreler"));
    lvParametreler->setHeaderLabels({QStringLiteral("Parametre Adı"), QStringLiteral("Değeri")});
    lvParametreler->setRootIsDecorated(false);
    // The list must keep the order in which prepare filled it: after sorting, a row number would
    // point at another parameter of the run.
    lvParametreler->setSortingEnabled(false);
    lvParametreler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvParametreler->setSelectionMode(QAbstractItemView::SingleSelection);
    lvParametreler->header()->setSectionsClickable(false);
    lvParametreler->setColumnWidth(0, 200);
    lvParametreler->setContextMenuPolicy(Qt::CustomContextMenu);
    lvParametreler->installEventFilter(this);
    layout->addWidget(lvParametreler);

    auto *buttons = new QHBoxLayout;
    btnTemizle = new QPushButton(QStringLiteral("Temizle"), this);
    btnCalistir = new QPushButton(QStringLiteral("Çalıştır"), this);
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    // QDialog would otherwise let Enter press one of these buttons, while Enter is meant to open
    // the editor of the current row.
    for (QPushButton *b : {btnTemizle, btnCalistir, btnKapat})
        b->setAutoDefault(false);
    buttons->addWidget(btnTemizle);
    buttons->addStretch();
    buttons->addWidget(btnCalistir);
    buttons->addWidget(btnKapat);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(lvParametreler, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { openEditor(lvParametreler->indexOfTopLevelItem(item)); });
    // Acts on the current row and ignores the position the signal carries. Without a current item
    // the index is -1, which clearRow turns away.
    connect(lvParametreler, &QWidget::customContextMenuRequested, this,
            [this] { clearRow(lvParametreler->indexOfTopLevelItem(lvParametreler->currentItem())); });
    connect(btnTemizle, &QPushButton::clicked, this, &TVtFilter_Form::btnTemizleClick);
    connect(btnCalistir, &QPushButton::clicked, this, &TVtFilter_Form::btnCalistirClick);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);

    runEditor = [](ValueEditor &editor) { return editor.Giris(); };
}

TVtFilter_Form::~TVtFilter_Form() = default;

void TVtFilter_Form::prepare(TRaporParam &run)
{
    m_run = &run;
    pnlBaslik->setText(run.raporAdi + QStringLiteral(" - Filtreler"));
    lvParametreler->clear();
    // Rows a little taller than the font: the dots of capital Ü, Ö and İ are clipped otherwise.
    const QSize rowSize(0, lvParametreler->fontMetrics().height() + 6);
    for (const TKolonParam &p : run.rows()) {
        auto *item = new QTreeWidgetItem(QStringList{p.fieldCaption, p.valueText()});
        item->setSizeHint(0, rowSize);
        lvParametreler->addTopLevelItem(item);
    }
    // With a current row from the start, Enter opens an editor before the user has clicked
    // anything.
    if (lvParametreler->topLevelItemCount() > 0)
        lvParametreler->setCurrentItem(lvParametreler->topLevelItem(0));
}

int TVtFilter_Form::Giris(TRaporParam &run)
{
    prepare(run);
    const int result = exec();
    // The run belongs to the caller and may be gone once this returns. With the pointer null,
    // openEditor, clearRow and the button handlers return at once instead of using it.
    m_run = nullptr;
    return result;
}

void TVtFilter_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The event filter sees Enter only while the list has the focus.
    lvParametreler->setFocus();
}

// Kinds are matched without regard to case, so "MSTRING" gives the text editor too. The editor
// keeps a reference to `param`, which must therefore outlive it.
std::unique_ptr<ValueEditor> TVtFilter_Form::editorFor(const QString &kind, TKolonParam &param, TRaporParam *run,
                                                      QWidget *parent)
{
    const auto is = [&](const char *k) { return kind.compare(QString::fromLatin1(k), Qt::CaseInsensitive) == 0; };
    if (is("mString"))
        return std::make_unique<TmStringForm>(param, run, parent);
    if (is("mFloat"))
        return std::make_unique<TmFloatForm>(param, parent);
    if (is("mInteger"))
        return std::make_unique<TmIntegerForm>(param, parent);
    if (is("mDate"))
        return std::make_unique<TmDateForm>(param, parent);
    if (is("mDateTime"))
        return std::make_unique<TmDateTimeForm>(param, parent);
    if (is("mListLink"))
        return std::make_unique<TmListLinkForm>(param, parent);
    if (is("mCombo"))
        return std::make_unique<TmComboForm>(param, parent);
    return nullptr;
}

void TVtFilter_Form::openEditor(int row)
{
    if (!m_run || row < 0 || row >= m_run->rows().size())
        return;
    TKolonParam &param = m_run->rows()[row];
    std::unique_ptr<ValueEditor> editor = editorFor(param.fieldType, param, m_run, this);
    // A kind without an editor and a cancelled editor both leave the shown text alone.
    if (editor && runEditor(*editor))
        showRow(row);
}

void TVtFilter_Form::showRow(int row)
{
    // The text is read back from the run, so the list shows what store wrote, such as a range put
    // in order, and not what was typed.
    if (QTreeWidgetItem *item = lvParametreler->topLevelItem(row))
        item->setText(1, m_run->rows()[row].valueText());
}

void TVtFilter_Form::clearRow(int row)
{
    if (!m_run || row < 0 || row >= m_run->rows().size())
        return;
    m_run->rows()[row].clear();
    showRow(row);
}

void TVtFilter_Form::btnTemizleClick()
{
    if (!m_run)
        return;
    for (int i = 0; i < m_run->rows().size(); ++i)
        clearRow(i);
}

void TVtFilter_Form::btnCalistirClick()
{
    if (!m_run)
        return;
    TRaporParam *run = m_run;
    reportengine::ui::WindowPreviewer window(m_context.prompter(), QApplication::activeWindow());
    // A previewer already set on the run is kept. Otherwise the local window is lent for this one
    // run and taken back whatever runCommand returns, because it is destroyed at the end of this
    // function and the run would keep a dangling pointer.
    const bool ownPreview = !run->previewer();
    if (ownPreview)
        run->setPreviewer(&window);
    session::runCommand(m_context, [run] { run->Execute(); });
    if (ownPreview)
        run->setPreviewer(nullptr);
}

bool TVtFilter_Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvParametreler && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openEditor(lvParametreler->indexOfTopLevelItem(lvParametreler->currentItem()));
            // The key counts as handled even when no row is current, so neither the list nor the
            // dialog reacts to it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int showFilterDialog(session::AppContext &context, TRaporParam &run)
{
    // The form can live on the stack because Giris returns only after the dialog has closed.
    TVtFilter_Form form(context, QApplication::activeWindow());
    return form.Giris(run);
}

} // namespace zelvio::reports
