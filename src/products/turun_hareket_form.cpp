/*
 * Lists the movements of one product in a modal window and lets the user narrow them by search.
 * Both showAll() and showFound() read through run(), which rebuilds the query on the data module's
 * mqUrunHar; the grid is bound to that same dataset, so a new read changes what is on screen.
 * Giris() stores the product id through showAll() before the window appears, and later searches
 * use that stored id, so showFound() needs an earlier showAll().
 */
#include "products/turun_hareket_form.h"

#include "datastore/dataset.h"
#include "datastore/dm.h"
#include "products/catalogue_find.h"
#include "products/catalogue_texts.h"
#include "products/tkayit_bilgi_form.h"
#include "session/app_context.h"
#include "session/run_command.h"
#include "ui/data_grid.h"

#include <QAbstractItemModel>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvio::products {

using ui::ColumnFormat;

TurunHareket_Form::TurunHareket_Form(session::AppContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TurunHareket_Form"));
    setWindowTitle(catalogue_text::MovementsTitle);
    resize(900, 500);
    auto *layout = new QVBoxLayout(this);
    grid = new ui::DataGrid(this);
    grid->setObjectName(QStringLiteral("grdHareket"));
    grid->setDataset(context.dm().mqUrunHar,
                     {{QStringLiteral("ISLEM_TARIH"), QStringLiteral(u"TARİH"), ColumnFormat::Date},
                      {QStringLiteral("ISLEM_SAAT"), QStringLiteral(u"SAAT"), ColumnFormat::Time},
                      {QStringLiteral("ISLEM_TURU"), QStringLiteral(u"İŞLEM TÜRÜ"), ColumnFormat::Text},
                      {QStringLiteral("ISLEM_ODEME_TURU"), QStringLiteral(u"ÖDEME TÜRÜ"), ColumnFormat::Text},
                      {QStringLiteral("ISLEM_ISKONTO"), QStringLiteral(u"İSKONTO"), ColumnFormat::Money},
                      {QStringLiteral("ISLEM_KDVORAN"), QStringLiteral(u"KDV ORAN"), ColumnFormat::Integer},
                      {QStringLiteral("ISLEM_BIRIM"), QStringLiteral(u"ÖLÇÜ BİRİM"), ColumnFormat::Text},
                      {QStringLiteral("ISLEM_MIKTAR"), QStringLiteral(u"MİKTAR"), ColumnFormat::Quantity},
                      {QStringLiteral("ISLEM_BIRIMFIYAT"), QStringLiteral(u"BİRİM FİYAT"), ColumnFormat::Money},
                      {QStringLiteral("ISLEM_TUTAR"), QStringLiteral(u"TUTAR"), ColumnFormat::Money}});
    layout->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    btnIslemBul = new QPushButton(catalogue_text::FindMovement, this);
    btnKayitBilgi = new QPushButton(catalogue_text::RecordInfo, this);
    btnKapat = new QPushButton(catalogue_text::Close, this);
    btnIslemBul->setObjectName(QStringLiteral("btnIslemBul"));
    btnKayitBilgi->setObjectName(QStringLiteral("btnKayitBilgi"));
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the window
    // would then click one of them.
    for (QPushButton *b : {btnIslemBul, btnKayitBilgi, btnKapat}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(btnIslemBul, &QPushButton::clicked, this, &TurunHareket_Form::btnIslemBulClick);
    connect(btnKayitBilgi, &QPushButton::clicked, this, &TurunHareket_Form::btnKayitBilgiClick);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the whole statement anew, so conditions of an earlier search do not linger. Each
// condition gets its own parentheses: "A = 1 or B = 2" becomes "and (A = 1 or B = 2)", and its
// "or" cannot reach past the product filter.
void TurunHareket_Form::run(const QStringList &where, const datastore::Params &params)
{
    datastore::Dataset &q = *m_context.dm().mqUrunHar;
    QString sql = QStringLiteral("select * from islem where ISLEM_URUNREF = :URUN_ID");
    for (const QString &w : where)
        sql += QStringLiteral(" and (") + w + QLatin1Char(')');
    sql += QStringLiteral(" order by ISLEM_TARIH Desc");
    q.setSql(sql);
    for (const QString &n : params.names())
        q.params().set(n, params.value(n));
    // Set after the caller's values, so a parameter named URUN_ID among them does not replace the
    // product this window is about.
    q.params().set(QStringLiteral("URUN_ID"), m_productId);
    q.open();
}

void TurunHareket_Form::showAll(qint64 productId)
{
    m_productId = productId;
    run({}, {});
}

bool TurunHareket_Form::showFound(const QStringList &where, const datastore::Params &params)
{
    run(where, params);
    if (!m_context.dm().mqUrunHar->isEmpty())
        return true;
    // The full list is read before the message appears, so it already stands behind the message
    // box.
    run({}, {});
    m_context.prompter().normalMessage(catalogue_text::NothingFound);
    return false;
}

int TurunHareket_Form::Giris(qint64 productId)
{
    // A failed read ends here with Rejected, and the window is not shown.
    if (!session::runCommand(m_context, [&] { showAll(productId); }))
        return Rejected;
    return exec();
}

void TurunHareket_Form::btnIslemBulClick()
{
    session::runCommand(m_context, [&] {
        if (m_findRunner)
            m_findRunner(*this);
        else
            runMovementFind(m_context, *this);
    });
}

void TurunHareket_Form::btnKayitBilgiClick()
{
    datastore::Dataset &q = *m_context.dm().mqUrunHar;
    // A negative recNo means there is no current row to describe.
    if (!q.isOpen() || q.recNo() < 0)
        return;
    TKayitBilgi_Form *info = m_recordInfo ? m_recordInfo() : nullptr;
    // Without a provider, or when it returns null, the window makes a form of its own once and
    // keeps it for later clicks; as a child of this dialog it is deleted with it.
    if (!info) {
        if (!m_ownRecordInfo)
            m_ownRecordInfo = new TKayitBilgi_Form(this);
        info = m_ownRecordInfo;
    }
    info->Giris(q);
}

} // namespace zelvio::products
