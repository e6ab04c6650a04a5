// A sale on a shop's MariaDB server when the connection breaks at the worst moment: while its COMMIT
// is under way. A proxy of the test's own cuts the line there; the sale must end up recorded exactly
// once, and the till must know which way it went without asking the cashier. And a till left idle
// across a server restart records its next sale at once.
#include "cutting_proxy.h"
#include "mariadb_test_server.h"
#include "qt_printers.h"
#include "required_tools.h"
#include "scripted_prompter.h"

#include "datastore/dm.h"
#include "datastore/errors.h"
#include "datastore/installer.h"
#include "sale/sale_recorder.h"
#include "sale/sale_texts.h"

#include <gtest/gtest.h>

namespace zelvio::test {
namespace {

using util::Money;
using util::Quantity;

class LostCommit : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        REQUIRE_AVAILABLE(m_server.start(&why), QStringLiteral("a MariaDB server of the test's own: ") + why);
        datastore::ConnectionSettings root = settings(m_server.port());
        root.database.clear();
        ASSERT_TRUE(m_root.open(root)) << m_root.lastOpenError().toStdString();
        QString message;
        ASSERT_EQ(datastore::installDatabase(m_root, QStringLiteral("Kavrena"), QString(), &message),
                  datastore::InstallOutcome::Created)
            << message.toStdString();
        // From here on a session of its own on the database, which finds it again after a restart.
        ASSERT_TRUE(m_root.open(settings(m_server.port()))) << m_root.lastOpenError().toStdString();
        for (const char *code : {"8690000000011", "8690000000028"})
            m_root.exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_MIKTAR, URUN_SATISFIYAT) "
                                       "values (:B, 'Deneme', 100, 10)"),
                        {{QStringLiteral("B"), QString::fromLatin1(code)}});
        m_proxy = std::make_unique<CuttingProxy>(m_server.port());
        ASSERT_TRUE(m_proxy->start(&why)) << why.toStdString();
    }

    void TearDown() override
    {
        if (m_dm) {
            EXPECT_FALSE(m_dm->MyCon.inTransaction());
            m_dm->close();
        }
        const QStringList unseen = m_prompter.unexpectedBoxes();
        EXPECT_TRUE(unseen.isEmpty()) << unseen.join(QStringLiteral(" | ")).toStdString();
    }

    static datastore::ConnectionSettings settings(int port)
    {
        datastore::ConnectionSettings s;
        s.mode = datastore::ConnectionSettings::Mode::Server;
        s.host = QStringLiteral("127.0.0.1");
        s.port = port;
        s.user = QStringLiteral("root");
        s.database = QStringLiteral("Kavrena");
        return s;
    }

    // The till's session, through the proxy or straight to the server.
    datastore::Connection &till(int port)
    {
        m_dm = std::make_unique<datastore::TDM>(m_prompter);
        m_dm->exitRoutine = [this] { ++m_exits; };
        EXPECT_TRUE(m_dm->open(settings(port))) << m_dm->MyCon.lastOpenError().toStdString();
        return m_dm->MyCon;
    }

    // Two lines: 2 × the first product, 1 × the second.
    std::vector<sale::SaleRow> basket()
    {
        std::vector<sale::SaleRow> rows;
        for (const auto &[code, quantity] : {std::pair{"8690000000011", 2}, std::pair{"8690000000028", 1}}) {
            sale::SaleRow r;
            r.productId = m_root.scalar(QStringLiteral("select URUN_ID from urunler where URUN_BARKOD = :B"),
                                        {{QStringLiteral("B"), QString::fromLatin1(code)}});
            r.barcode = QString::fromLatin1(code);
            r.unit = QStringLiteral("ADET");
            r.quantity = Quantity::fromInt(quantity);
            r.unitPrice = Money::fromInt(10);
            r.amount = Money::fromInt(10 * quantity);
            rows.push_back(r);
        }
        return rows;
    }
    sale::SaleHeader header()
    {
        return {QString::fromUtf16(sale::kSaleKind), QString::fromUtf16(sale::kCashPayment), QString(), QStringLiteral("KASİYER")};
    }

    qint64 rows() { return m_root.scalar(QStringLiteral("select count(*) from islem")).toLongLong(); }
    qint64 rowsOf(const QUuid &sale)
    {
        return m_root
            .scalar(QStringLiteral("select count(*) from islem where ISLEM_KIMLIK = :K"),
                    {{QStringLiteral("K"), sale.toString(QUuid::WithoutBraces)}})
            .toLongLong();
    }
    QString stock() { return m_root.scalar(QStringLiteral("select group_concat(URUN_MIKTAR order by URUN_ID) from urunler")).toString(); }

    MariaDbTestServer m_server;
    datastore::Connection m_root;
    std::unique_ptr<CuttingProxy> m_proxy;
    ScriptedPrompter m_prompter;
    std::unique_ptr<datastore::TDM> m_dm;
    int m_exits = 0;
};

} // namespace

TEST_F(LostCommit, AnAnswerLostAfterTheServerCommittedIsFoundByTheSaleIdentifier)
{
    sale::SaleRecorder recorder(till(m_proxy->port()));
    m_proxy->cutNextCommit(CuttingProxy::Cut::AnswerOfCommit);

    // Returning is how the recorder says "recorded": the counter clears the basket as after any sale.
    EXPECT_NO_THROW(recorder.record(header(), basket()));
    EXPECT_EQ(m_proxy->cutsMade(), 1);
    EXPECT_TRUE(m_prompter.shown.empty()) << m_prompter.last().toStdString();
    EXPECT_TRUE(sale::SaleRecorder::isRecorded(m_root, recorder.lastSaleId()));
    EXPECT_EQ(rowsOf(recorder.lastSaleId()), 2);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(stock(), QStringLiteral("98.000,99.000"));

    // The till carries on with the next customer on its new session.
    recorder.record(header(), basket());
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(m_exits, 0);
}

TEST_F(LostCommit, ACommitThatNeverReachedTheServerWritesNothingAndTheRetryRecordsOnce)
{
    sale::SaleRecorder recorder(till(m_proxy->port()));
    m_proxy->cutNextCommit(CuttingProxy::Cut::CommitItself);

    EXPECT_THROW(recorder.record(header(), basket()), datastore::SilentAbort);
    EXPECT_EQ(m_proxy->cutsMade(), 1);
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].kind, ScriptedPrompter::Shown::Error);
    EXPECT_EQ(m_prompter.last(), QStringLiteral("Satış kaydedilirken veri tabanı sunucusu ile bağlantı koptu; satış veri "
                                                "tabanına yazılmadı. Sepet olduğu gibi duruyor, satışı yeniden "
                                                "kaydedebilirsiniz."));
    EXPECT_FALSE(sale::SaleRecorder::isRecorded(m_root, recorder.lastSaleId()));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(stock(), QStringLiteral("100.000,100.000"));

    // The cashier presses the key again: recorded once.
    recorder.record(header(), basket());
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rowsOf(recorder.lastSaleId()), 2);
    EXPECT_EQ(stock(), QStringLiteral("98.000,99.000"));
    EXPECT_EQ(m_exits, 0);
}

TEST_F(LostCommit, ASaleTheServerCouldNotBeAskedAboutIsSettledBeforeTheNextTryWrites)
{
    struct Case {
        const char *name;
        CuttingProxy::Cut cut;
        bool basketChanged;
        qint64 rowsAfterRetry;
        QString retryMessage; // empty: the retry succeeds
    } cases[] = {
        {"committed, same basket", CuttingProxy::Cut::AnswerOfCommit, false, 2, QString()},
        {"never arrived, same basket", CuttingProxy::Cut::CommitItself, false, 2, QString()},
        {"committed, basket changed since", CuttingProxy::Cut::AnswerOfCommit, true, 2,
         QStringLiteral("Bağlantı koptuğunda kaydı belirsiz kalan önceki satış kaydedilmiş. Sepet o satıştan sonra "
                        "değiştirildiği için bu satış kaydedilmedi; sepeti kontrol edip gerekiyorsa yeniden kaydedin.")},
    };
    sale::SaleRecorder recorder(till(m_proxy->port()));
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        m_root.exec(QStringLiteral("delete from islem"));
        // The line is cut at the COMMIT and the server stays out of reach; the cashier gives up
        // waiting for it.
        m_proxy->cutNextCommit(k.cut);
        m_proxy->setRefusing(true);
        m_prompter.answers = {false};
        EXPECT_THROW(recorder.record(header(), basket()), datastore::SilentAbort);
        ASSERT_EQ(m_prompter.shown.size(), 2u);
        EXPECT_EQ(m_prompter.shown[0].kind, ScriptedPrompter::Shown::Question);
        EXPECT_TRUE(m_prompter.shown[1].text.startsWith(
            QStringLiteral("Satış kaydedilirken veri tabanı sunucusu ile bağlantı koptu ve sunucuya yeniden ulaşılamadığı")))
            << m_prompter.shown[1].text.toStdString();
        m_prompter.clear();

        // The server is back; the key is pressed again.
        m_proxy->setRefusing(false);
        std::vector<sale::SaleRow> again = basket();
        if (k.basketChanged)
            again.pop_back();
        if (k.retryMessage.isEmpty()) {
            EXPECT_NO_THROW(recorder.record(header(), again));
            EXPECT_TRUE(m_prompter.shown.empty()) << m_prompter.last().toStdString();
        } else {
            EXPECT_THROW(recorder.record(header(), again), datastore::SilentAbort);
            EXPECT_EQ(m_prompter.last(), k.retryMessage);
            m_prompter.clear();
        }
        EXPECT_EQ(rows(), k.rowsAfterRetry);
        EXPECT_EQ(m_root.scalar(QStringLiteral("select count(distinct ISLEM_KIMLIK) from islem")).toInt(), 1);
    }
}

TEST_F(LostCommit, AnIdleTillRecordsItsFirstSaleAfterAServerRestart)
{
    sale::SaleRecorder recorder(till(m_server.port()));
    recorder.record(header(), basket());
    QString why;
    ASSERT_TRUE(m_server.restart(&why)) << why.toStdString();

    EXPECT_NO_THROW(recorder.record(header(), basket()));
    EXPECT_TRUE(m_prompter.shown.empty()) << m_prompter.last().toStdString();
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(rowsOf(recorder.lastSaleId()), 2);
    EXPECT_EQ(m_exits, 0);
}

} // namespace zelvio::test
