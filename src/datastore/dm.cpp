/*
 * Sets up the database session that the program shares: one connection, a set of named datasets
 * with their select and editing texts, and hooks that fill in values before a row is posted. The
 * constructor wires everything; open() then connects, and close() shuts the datasets before the
 * connection. Server errors arrive through the connection's handler, are translated, logged and
 * remembered, then shown at once or held until the transaction ends, and finally abandon the
 * statement by throwing SilentAbort. Ledger posts pass through a hook that reads the row's product
 * and computes cost and VAT from it.
 */
#include "datastore/dm.h"
#include "datastore/embedded_server.h"
#include "datastore/error_translator.h"
#include "datastore/errors.h"
#include "util/prompter.h"
#include "util/turkish_text.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>

namespace zelvio::datastore {

namespace {

// Keeps the in-memory server log from growing without end on a till that runs for months.
constexpr int maxLogLines = 2000;

} // namespace

const QString TDM::urunlerSql = QStringLiteral("select * from urunler");

const QString TDM::fisSql = QStringLiteral(
    "select *, (select URUN_TANIM from urunler where URUN_ID = ISLEM_URUNREF) as URUN_TANIM, "
    "IF(ISLEM_TURU = 'Satış', ISLEM_TUTAR, IF(ISLEM_TURU = 'Alım İade', ISLEM_TUTAR, -ISLEM_TUTAR)) as TUTAR from islem");

// The user test stands in the join condition, not in a where clause, so each permission is listed
// even when the user has no row for it. Such a permission shows the asked user as USER_REF and 1
// as YETKI_DURUM; moving the test to a where clause would drop it.
const QString TDM::yetkiSql = QStringLiteral(
    "select YETKI_ID, YETKI_LEVEL, YETKI_ADI, IFNULL(USER_REF,:USER) as USER_REF, YETKI_REF, "
    "IFNULL(YETKI_DURUM,1) as YETKI_DURUM from yetkiler "
    "left join kullanici_yetki yet on (yet.`YETKI_REF` = yetkiler.`YETKI_ID` and USER_REF = :USER)");

TDM::TDM(Prompter &prompter, QObject *parent)
    : QObject(parent),
      FisPrintT(QStringLiteral("FisPrintT"),
                {{QStringLiteral("Barkod"), QMetaType::QString, 128},
                 {QStringLiteral("Tanim"), QMetaType::QString, 60},
                 {QStringLiteral("Miktar"), QMetaType::QString, 20},
                 {QStringLiteral("BFiyat"), QMetaType::QString, 20},
                 {QStringLiteral("Tutar"), QMetaType::QString, 20},
                 {QStringLiteral("Birim"), QMetaType::QString, 2}}),
      pdtT(QStringLiteral("pdtT"),
           {{QStringLiteral("pdtTID"), QMetaType::Int, 0},
            {QStringLiteral("pdtTBarkod"), QMetaType::QString, 20},
            {QStringLiteral("pdtTSayilan"), QMetaType::Type(qMetaTypeId<util::Quantity>()), 0}}),
      m_prompter(prompter)
{
    setObjectName(QStringLiteral("DM"));
    exitRoutine = [] {
        // No further database work may happen: end the process here, the embedded server's own
        // recovery takes care of anything that was in flight.
        QCoreApplication::exit(1);
        // QCoreApplication::exit only asks the event loop to stop and then returns. _Exit ends the
        // process on the spot, without destructors or atexit handlers, so ~TDM does not run and
        // close() is not reached.
        std::_Exit(1);
    };

    // These four start without a text; a borrower has to give one with setSql, which also closes
    // whatever the previous borrower had open.
    GetSQL = make(QStringLiteral("GetSQL"), QString());
    pGetQ = make(QStringLiteral("pGetQ"), QString());
    pGet2Q = make(QStringLiteral("pGet2Q"), QString());
    pGetSubQ = make(QStringLiteral("pGetSubQ"), QString());

    mqUrunler = make(QStringLiteral("mqUrunler"), urunlerSql);
    mqUrunler->setTable(QStringLiteral("urunler"), {QStringLiteral("URUN_ID")});

    mqKdv = make(QStringLiteral("mqKdv"), QStringLiteral("select * from kdv order by KDV_ID Desc"));
    mqKdv->setTable(QStringLiteral("kdv"), {QStringLiteral("KDV_ID")});

    mqBirim = make(QStringLiteral("mqBirim"), QStringLiteral("select * from olcu_birim"));
    mqBirim->setTable(QStringLiteral("olcu_birim"), {QStringLiteral("BIRIM_ID")});

    mqMarka = make(QStringLiteral("mqMarka"), QStringLiteral("select * from markalar"));
    mqMarka->setTable(QStringLiteral("markalar"), {QStringLiteral("MARKA_ID")});

    mqPlasiyer = make(QStringLiteral("mqPlasiyer"), QStringLiteral("select * from plasiyer"));
    mqPlasiyer->setTable(QStringLiteral("plasiyer"), {QStringLiteral("PL_ID")});

    mqDoviz = make(QStringLiteral("mqDoviz"), QStringLiteral("select * from doviz"));

    mqNPlu = make(QStringLiteral("mqNPlu"), QStringLiteral("select * from nonplu_setup"));
    mqNPlu->setTable(QStringLiteral("nonplu_setup"), {QStringLiteral("NPLU_NO")});

    mqFirma = make(QStringLiteral("mqFirma"), QStringLiteral("select * from firma_bilgileri"));
    mqFirma->setTable(QStringLiteral("firma_bilgileri"), {QStringLiteral("FIRMA_ADI")});
    // The company name is both the key and an editable column, so the row is found by the name it
    // had before the edit.
    mqFirma->setUpdateSql(QStringLiteral(
        "update firma_bilgileri set FIRMA_ADI = :FIRMA_ADI, ADRES = :ADRES, SEMT = :SEMT, SEHIR = :SEHIR, "
        "VDAIRE = :VDAIRE, VNO = :VNO, TELEFON = :TELEFON where FIRMA_ADI = :OLD_FIRMA_ADI"));

    mqKullanici = make(QStringLiteral("mqKullanici"), QStringLiteral("select * from kullanici"));
    mqKullanici->setTable(QStringLiteral("kullanici"), {QStringLiteral("USER_NAME")});
    mqKullanici->setInsertSql(QStringLiteral(
        "insert into kullanici (USER_NAME, USER_PASSWORD, KULLANICI_ADI, KULLANICI_SOYADI, KULLANICI_TCKIMLIK, "
        "KULLANICI_ADRES, KULLANICI_ILCE, KULLANICI_IL) values (:USER_NAME, PASSWORD(:USER_PASSWORD), "
        ":KULLANICI_ADI, :KULLANICI_SOYADI, :KULLANICI_TCKIMLIK, :KULLANICI_ADRES, :KULLANICI_ILCE, :KULLANICI_IL)"));
    mqKullanici->setUpdateSql(QStringLiteral(
        "update kullanici set USER_NAME = :USER_NAME, USER_PASSWORD = PASSWORD(:USER_PASSWORD), "
        "KULLANICI_ADI = :KULLANICI_ADI, KULLANICI_SOYADI = :KULLANICI_SOYADI, "
        "KULLANICI_TCKIMLIK = :KULLANICI_TCKIMLIK, KULLANICI_ADRES = :KULLANICI_ADRES, "
        "KULLANICI_ILCE = :KULLANICI_ILCE, KULLANICI_IL = :KULLANICI_IL where USER_NAME = :OLD_USER_NAME"));
    mqKullanici->setDeleteSql(QStringLiteral("delete from kullanici where USER_NAME = :OLD_USER_NAME"));

    mqYetki = make(QStringLiteral("mqYetki"), yetkiSql);
    // Opening the query does not run the hook below, so whoever opens it for a certain user sets
    // USER first.
    mqYetki->params().set(QStringLiteral("USER"), QString());
    // The permission rows belong to the user shown in the user list.
    mqYetki->beforePost.push_back([this](Dataset &yetki) {
        // A closed user list has no current row to ask, so the name is then empty.
        const QVariant name = mqKullanici->isOpen() ? mqKullanici->value(QStringLiteral("USER_NAME")) : QVariant();
        yetki.params().set(QStringLiteral("USER"), util::UpperCaseEx(name.toString()));
    });

    mqFis = make(QStringLiteral("mqFis"), fisSql);
    mqFis->setTable(QStringLiteral("islem"), {QStringLiteral("ISLEM_ID")}, {QStringLiteral("ISLEM_MARKA")});
    mqFis->beforePost.push_back([this](Dataset &fis) {
        // When the row names no product, or one that no longer exists, the post goes on with the
        // cost and VAT values the row already has.
        if (const auto product = FisProduct::read(MyCon, fis.value(QStringLiteral("ISLEM_URUNREF"))))
            mqFisBeforePost(fis, *product);
    });

    mqUrunHar = make(QStringLiteral("mqUrunHar"), QStringLiteral("select * from islem"));

    // A MariaDB server that went away: the user is told and decides when to try again; nothing on
    // screen is lost meanwhile. No transaction is open at that point (see connection_recovery.cpp).
    MyCon.setServerAwayHandler([this](const QString &message) { return m_prompter.question(message); });
    MyCon.setErrorHandler([this](int number, const QString &message, const QString &sql) {
        Q_UNUSED(sql);
        MyConError(number, message, sql);
    });
    // Runs once the outermost transaction scope has ended, when a waiting message box no longer
    // keeps locks.
    MyCon.setTransactionEndedHandler([this] { showHeldMessages(); });
}

// The datasets are child objects, which QObject's destructor deletes only after the member MyCon
// is gone. Closing here lets them finish while the connection they refer to still exists.
TDM::~TDM() { close(); }

// The parent given here both owns the dataset and lets close() find it through findChildren.
Dataset *TDM::make(const QString &name, const QString &sql) { return new Dataset(MyCon, name, sql, this); }

bool TDM::open(const ConnectionSettings &settings)
{
    const bool opened = MyCon.open(settings);
    // What the embedded server said while starting goes to the in-memory log, not to the terminal.
    if (m_log.isEmpty()) {
        // Copied whether or not the connection opened, so a failed start can be looked up too. The
        // empty-log test keeps a second open() from adding the same lines again.
        for (const QString &line : EmbeddedServer::startupLog())
            MyConLog(line);
    }
    return opened;
}

void TDM::close()
{
    for (Dataset *d : findChildren<Dataset *>())
        d->close();
    MyCon.close();
}

void TDM::MyConError(int number, const QString &message, const QString &sql)
{
    // The last-error values are stored before any box appears, so they are already current while
    // the message is on screen and when the caller catches SilentAbort.
    const ErrorTranslation t = translateServerError(number, message);
    m_lastNumber = t.lastNumber;
    m_lastText = t.lastText;
    m_lastKey = t.lastKey;
    MyConLogError(QString::number(number) + QStringLiteral(" | ") + message.trimmed()
                  + (sql.isEmpty() ? QString() : QStringLiteral(" | ") + sql));
    const HeldMessage shown{t.shown, t.programEnds};
    if (MyCon.inTransaction())
        m_held.push_back(shown);
    else
        show(shown);
    // Reached also when the message was only held back, and after a fatal error if a replaced exit
    // routine returns; the failed statement never continues as if it had succeeded.
    throw SilentAbort();
}

void TDM::show(const HeldMessage &message)
{
    if (message.programEnds) {
        m_prompter.timedMessage(message.text, 30000);
        if (exitRoutine)
            exitRoutine();
    } else {
        m_prompter.errorMessage(message.text);
    }
}

void TDM::showHeldMessages()
{
    // Taken out first: a box may run an event loop in which new work fails and holds back more.
    std::vector<HeldMessage> held;
    held.swap(m_held);
    for (const HeldMessage &m : held)
        show(m);
}

void TDM::MyConLog(const QString &text)
{
    m_log << text;
    // Counts entries, not text lines: the 2001st entry pushes out the oldest one.
    while (m_log.size() > maxLogLines)
        m_log.removeFirst();
}

void TDM::MyConLogError(const QString &text) { MyConLog(text); }

std::optional<FisProduct> FisProduct::read(Connection &connection, const QVariant &productId)
{
    // A row without a product needs no query.
    if (productId.isNull())
        return std::nullopt;
    const ResultSet rs = connection.query(
        QStringLiteral("select URUN_ALISFIYAT, URUN_KDV from urunler where URUN_ID = :ID"), {{QStringLiteral("ID"), productId}});
    if (rs.rows.empty())
        return std::nullopt;
    const Row &r = rs.rows.front();
    // The values are taken by position, so this must follow the column order of the select above.
    // A null rate reads as 0, which means no VAT.
    return FisProduct{util::Money::fromVariant(r[0]), r[1].toInt()};
}

void TDM::mqFisBeforePost(Dataset &fis, const FisProduct &product)
{
    fis.setValue(QStringLiteral("ISLEM_ALISFIYAT"), QVariant::fromValue(product.purchasePrice));
    // Zero is written explicitly, so an amount computed for an earlier product does not stay in
    // the row.
    if (product.vatRate <= 0) {
        fis.setValue(QStringLiteral("ISLEM_KDVTUTAR"), QVariant::fromValue(util::Money()));
        return;
    }
    // While entryUnitPrice is set it wins over the row's own price for every post, until it is
    // cleared or replaced.
    const util::Money unitPrice =
        entryUnitPrice ? entryUnitPrice() : util::Money::fromVariant(fis.value(QStringLiteral("ISLEM_BIRIMFIYAT")));
    // price × rate / 100 rounded once to two places: the hundredfold amount rounded to a whole
    // number is exactly that, and dividing it by 100 is exact.
    fis.setValue(QStringLiteral("ISLEM_KDVTUTAR"), QVariant::fromValue((unitPrice * product.vatRate).rounded(0).dividedBy(100)));
}

} // namespace zelvio::datastore
