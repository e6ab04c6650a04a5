#pragma once

#include "datastore/connection.h"
#include "datastore/dataset.h"
#include "datastore/mem_table.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace zelvio {
class Prompter;
}

namespace zelvio::datastore {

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
    [[noreturn]] void MyConError(int number, const QString &message, const QString &sql = {});

    int lastErrorNumber() const { return m_lastNumber; }
    QString lastErrorText() const { return m_lastText; }
    QString lastKeyName() const { return m_lastKey; }

    // Server log lines kept in memory for the life of the program (never written to disk).
    void MyConLog(const QString &text);
    void MyConLogError(const QString &text);
    QStringList logLines() const { return m_log; }

    static double dortislem(double Sayi1, const QString &operant, double Sayi2);

    // Fills the purchase price and VAT amount of a ledger row from the product last looked up into
    // GetSQL; the unit price is the one typed in the entry window (the row's ISLEM_BIRIMFIYAT unless
    // the window supplies its own through `entryUnitPrice`).
    void mqFisBeforePost(Dataset &fis);
    std::function<double()> entryUnitPrice;

    // What ends the program after a fatal connection error. Tests replace it.
    std::function<void()> exitRoutine;

    static const QString urunlerSql;
    static const QString fisSql;
    static const QString yetkiSql;

private:
    Dataset *make(const QString &name, const QString &sql);

    Prompter &m_prompter;
    int m_lastNumber = 0;
    QString m_lastText;
    QString m_lastKey;
    QStringList m_log;
};

} // namespace zelvio::datastore
