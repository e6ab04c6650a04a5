/*
 * Edits a text parameter, or a range from one text to another, typed or fetched through a lookup.
 * The form works on its own copies: the ids and the typed flag follow the changes, and store
 * writes texts, database values and flag to the row together once the base class has let the
 * confirm through. Leaving an edit turns a barcode into its article code and settles the flag, so
 * store repeats that step for both edits before it reads them.
 */
#include "reports/ui/m_string_form.h"

#include "reports/rapor_param.h"
#include "reports/rapor_services.h"
#include "session/run_command.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvio::reports {

namespace {

// An in-store EAN-8 ("3", six-digit article code, check digit) stands for its article code.
QString barcodeArticle(const QString &text)
{
    // "31234565" becomes "123456"; a text of another length or with another first character comes
    // back as it is.
    if (text.size() == 8 && text.startsWith(u'3'))
        return text.mid(1, 6);
    return text;
}

} // namespace

TmStringForm::TmStringForm(TKolonParam &param, TRaporParam *run, QWidget *parent)
    : ValueEditor(param, parent), m_fromTyped(param.valModified), m_valModified(param.valModified), m_run(run)
{
    auto *grid = new QGridLayout;
    eDeger1 = new QLineEdit(page());
    eDeger1->setObjectName(QStringLiteral("eDeger1"));
    eDeger2 = new QLineEdit(page());
    eDeger2->setObjectName(QStringLiteral("eDeger2"));
    btnListe1 = new QToolButton(page());
    btnListe1->setText(QStringLiteral("..."));
    btnListe2 = new QToolButton(page());
    btnListe2->setText(QStringLiteral("..."));
    grid->addWidget(new QLabel(QStringLiteral("Başlangıç"), page()), 0, 0);
    grid->addWidget(eDeger1, 0, 1);
    grid->addWidget(btnListe1, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bitiş"), page()), 1, 0);
    grid->addWidget(eDeger2, 1, 1);
    grid->addWidget(btnListe2, 1, 2);
    pageLayout()->addLayout(grid);

    btnListe1->setVisible(param.valueLists);
    btnListe2->setVisible(param.valueLists);
    // Ids come only from the lookup: a typed text would have none.
    const bool idsOnly = param.valueLists && param.isDBType(QStringLiteral("integer"));
    eDeger1->setReadOnly(idsOnly);
    eDeger2->setReadOnly(idsOnly);

    eDeger1->setText(param.fieldValue1);
    eDeger2->setText(param.fieldValue2);
    if (idsOnly || param.isDBType(QStringLiteral("integer"))) {
        m_id1 = param.fieldDBValue1;
        m_id2 = param.fieldDBValue2;
    }

    // textEdited comes from the user's typing and not from setText, so a text set by lookup or
    // leaveEdit does not trigger this. Typing drops the id because it belonged to the earlier
    // text.
    connect(eDeger1, &QLineEdit::textEdited, this, [this] {
        m_fromTyped = true;
        m_id1 = QVariant();
    });
    connect(eDeger2, &QLineEdit::textEdited, this, [this] { m_id2 = QVariant(); });
    connect(eDeger1, &QLineEdit::textChanged, this, [this] { updateEdits(); });
    connect(eDeger2, &QLineEdit::textChanged, this, [this] { updateEdits(); });
    connect(btnListe1, &QToolButton::clicked, this, [this] { lookup(eDeger1); });
    connect(btnListe2, &QToolButton::clicked, this, [this] { lookup(eDeger2); });
    eDeger1->installEventFilter(this);
    eDeger2->installEventFilter(this);
    // The texts were set before the signals were connected, so the enabled states have to be
    // worked out once here.
    updateEdits();
}

bool TmStringForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == eDeger1 || watched == eDeger2))
        leaveEdit(static_cast<QLineEdit *>(watched));
    return ValueEditor::eventFilter(watched, event);
}

void TmStringForm::leaveEdit(QLineEdit *edit)
{
    if (m_param.fieldName.compare(QStringLiteral("URUN_BARKOD"), Qt::CaseInsensitive) == 0) {
        const QString article = barcodeArticle(edit->text());
        if (article != edit->text())
            edit->setText(article);
    }
    if (edit == eDeger1)
        m_valModified = m_fromTyped;
}

void TmStringForm::updateEdits()
{
    eDeger2->setEnabled(!eDeger1->text().isEmpty());
    btnListe2->setEnabled(!eDeger1->text().isEmpty());
    updateConfirm();
}

bool TmStringForm::canConfirm() const { return !(eDeger1->text().isEmpty() && !eDeger2->text().isEmpty()); }

void TmStringForm::lookup(QLineEdit *edit)
{
    TRaporParam *run = m_run;
    if (!run)
        return;
    const LookupProc proc = run->lookup(m_param.browser);
    if (!proc)
        return;
    secFV result;
    // The lookup procedure gets both current texts and the name of the edit it serves. A failed
    // command or a result other than kLookupChosen leaves text and id as they were.
    if (!session::runCommand(run->context(), [&] {
            proc(eDeger1->text(), eDeger2->text(), m_param.fieldName, result, edit->objectName());
        }))
        return;
    if (result.result_no != kLookupChosen)
        return;
    edit->setText(result.value);
    if (edit == eDeger1) {
        m_id1 = QVariant(result.id);
        m_fromTyped = false;
    } else {
        m_id2 = QVariant(result.id);
    }
    edit->selectAll();
}

void TmStringForm::store()
{
    // confirm can be called without the focus leaving an edit, so the work of the FocusOut event
    // is done here for both.
    leaveEdit(eDeger1);
    leaveEdit(eDeger2);
    QString v1 = eDeger1->text();
    QString v2 = eDeger2->text();
    QVariant id1 = m_id1, id2 = m_id2;
    if (v1.isEmpty()) {
        v2.clear();
        id2 = QVariant();
    }
    // The ids change places with their texts: "B" with id 7 to "A" with id 3 is stored as "A" with
    // 3 to "B" with 7. An empty end is left out of the comparison, so a single text stays the from
    // value.
    if (!v2.isEmpty() && CompareStringSeKoHako(v1, v2) > 0) {
        std::swap(v1, v2);
        std::swap(id1, id2);
    }
    m_param.valModified = m_valModified;
    m_param.fieldValue1 = v1;
    m_param.fieldValue2 = v2;
    // For an integer type the database value is the id from the lookup, null for a typed text; for
    // other types it is the text itself.
    if (m_param.isDBType(QStringLiteral("integer"))) {
        m_param.fieldDBValue1 = v1.isEmpty() ? QVariant() : id1;
        m_param.fieldDBValue2 = v2.isEmpty() ? QVariant() : id2;
    } else {
        m_param.fieldDBValue1 = v1.isEmpty() ? QVariant() : QVariant(v1);
        m_param.fieldDBValue2 = v2.isEmpty() ? QVariant() : QVariant(v2);
    }
}

} // namespace zelvio::reports
