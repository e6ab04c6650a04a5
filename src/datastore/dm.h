#pragma once

#include "datastore/connection.h"
#include "datastore/dataset.h"
#include "datastore/mem_table.h"
#include "util/fixed_point.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace zelvio {
class Prompter;
}

namespace zelvio::datastore {

// What a ledger row takes from its product when it is saved, read explicitly for that row's product
// (not whatever a shared query last held).
struct FisProduct {
    util::Money purchasePrice; // URUN_ALISFIYAT
    int vatRate = 0;           // URUN_KDV, per cent

    // The product with this URUN_ID, or nothing when there is none.
    static std::optional<FisProduct> read(Connection &connection, const QVariant &productId);
};

// The data module: the program's one database session, the shared queries that windows borrow, the
// two in-memory tables, and the one place where server errors become Turkish messages.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(Prompter &prompter, QObject *parent = nullptr);
    ~TDM() override;

    // Opens MyCon; false on failure with the server's message in MyCon.lastOpenError().
    bool open(const ConnectionSettings &settings);
    void close();

    Connection MyCon;

    Dataset *GetSQL;
    Dataset *pGetQ;
    Dataset *pGet2Q;
    Dataset *pGetSubQ;
    Dataset *mqUrunler;
    Dataset *mqKdv;
    Dataset *mqBirim;
    Dataset *mqMarka;
    Dataset *mqPlasiyer;
    Dataset *mqDoviz;
    Dataset *mqNPlu;
    Dataset *mqFirma;
    Dataset *mqKullanici;
    Dataset *mqYetki;
    Dataset *mqFis;
    Dataset *mqUrunHar;

    MemTable FisPrintT;
    MemTable pdtT;

    // Translates and shows a server error, records the last-error values and abandons the statement
    // (SilentAbort). For errors that end the program the exit routine runs after the timed box.
    // While a transaction is open no box may stand in its way (the user could leave it open for
    // minutes, holding locks other tills wait for): the message is held back and shown as soon as the
    // outermost scope has ended, that is after its rollback as the exception unwinds.
    [[noreturn]] void MyConError(int number, const QString &message, const QString &sql = {});

    int lastErrorNumber() const { return m_lastNumber; }
    QString lastErrorText() const { return m_lastText; }
    QString lastKeyName() const { return m_lastKey; }

    // Server log lines kept in memory for the life of the program (never written to disk).
    void MyConLog(const QString &text);
    void MyConLogError(const QString &text);
    QStringList logLines() const { return m_log; }

    // Fills the purchase price and VAT amount of a ledger row from its product; the unit price is the
    // one typed in the entry window (the row's ISLEM_BIRIMFIYAT unless the window supplies its own
    // through `entryUnitPrice`). mqFis runs it before every post with the product of the row's
    // ISLEM_URUNREF.
    void mqFisBeforePost(Dataset &fis, const FisProduct &product);
    std::function<util::Money()> entryUnitPrice;

    // What ends the program after a fatal connection error. Tests replace it.
    std::function<void()> exitRoutine;

    static const QString urunlerSql;
    static const QString fisSql;
    static const QString yetkiSql;

private:
    Dataset *make(const QString &name, const QString &sql);
    struct HeldMessage {
        QString text;
        bool programEnds = false;
    };
    void show(const HeldMessage &message);
    void showHeldMessages();

    Prompter &m_prompter;
    int m_lastNumber = 0;
    QString m_lastText;
    QString m_lastKey;
    QStringList m_log;
    std::vector<HeldMessage> m_held; // errors met inside the open transaction, shown when it ends
};

} // namespace zelvio::datastore
