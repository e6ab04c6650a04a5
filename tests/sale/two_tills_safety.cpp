// Two tills on one shop database (server mode): both sell the same product at the same time.
#include "sale_child.h"

#include "datastore/connection.h"
#include "datastore/installer.h"
#include "mariadb_test_server.h"
#include "qt_printers.h"
#include "required_tools.h"

#include <gtest/gtest.h>

namespace zelvio::test {
namespace {

// Gives each test a MariaDB server of its own with a freshly installed shop database. m_root is
// the test's own connection, used to prepare data and to check the result.
class TwoTills : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        REQUIRE_AVAILABLE(m_server.start(&why), QStringLiteral("a MariaDB server of the test's own: ") + why);
        datastore::ConnectionSettings root;
        root.mode = datastore::ConnectionSettings::Mode::Server;
        // No database is named because Kavrena does not exist until installDatabase creates it;
        // the "use" below then selects it for the unqualified table names in the tests.
        root.database.clear();
        root.port = m_server.port();
        root.user = QStringLiteral("root");
        ASSERT_TRUE(m_root.open(root)) << m_root.lastOpenError().toStdString();
        QString message;
        ASSERT_EQ(datastore::installDatabase(m_root, QStringLiteral("Kavrena"), QString(), &message),
                  datastore::InstallOutcome::Created)
            << message.toStdString();
        m_root.exec(QStringLiteral("use Kavrena"));
    }

    // Declared before the connection, so it is destroyed after it and the connection closes while
    // its server object still exists.
    MariaDbTestServer m_server;
    datastore::Connection m_root;
};

} // namespace

TEST_F(TwoTills, EverySaleIsRecordedOnceAndTheStockFallsByAllOfThem)
{
    m_root.exec(QStringLiteral("insert into urunler (URUN_BARKOD, URUN_TANIM, URUN_MIKTAR, URUN_SATISFIYAT) "
                               "values ('8690000000011', 'Ekmek', 1000, 12.5)"));
    const QStringList args{QString::number(m_server.port()), QStringLiteral("200")};
    // Both tills are started before either is waited for; waiting for the first one here would run
    // the sales one after the other and test no concurrency.
    auto first = startSaleChild(QStringLiteral("kasa"), args);
    auto second = startSaleChild(QStringLiteral("kasa"), args);
    for (QProcess *till : {first.get(), second.get()}) {
        ASSERT_TRUE(waitForLine(*till, QStringLiteral("bitti 200"), 600000))
            << QString::fromUtf8(till->readAllStandardError()).right(1500).toStdString();
        till->waitForFinished();
    }
    // Two tills with 200 sales each make 400 rows, and the stock must fall from 1000 to 600. A
    // lost update between the tills would leave it higher.
    EXPECT_EQ(m_root.scalar(QStringLiteral("select count(*) from islem")).toInt(), 400);
    EXPECT_EQ(m_root.scalar(QStringLiteral("select count(distinct ISLEM_ID) from islem")).toInt(), 400);
    EXPECT_EQ(util::Quantity::fromVariant(m_root.scalar(QStringLiteral("select URUN_MIKTAR from urunler"))),
              util::Quantity::fromInt(600));
}

} // namespace zelvio::test
