#pragma once

#include "datastore/dm.h"
#include "scripted_prompter.h"
#include "qt_printers.h"

#include <gtest/gtest.h>
#include <memory>

namespace zelvio::test {

// One embedded server per test process, in a temporary folder, tuned for speed rather than
// durability (tests never need to survive a power cut).
QString testServerBaseDir();
void ensureTestServer();

// Each test gets a fresh database built from the program's own schema, and a data module on it
// whose prompts are recorded and whose "end the program" is only noted.
//
// A test fails when it ends with a transaction still open, or with a box it never looked at (read
// prompter.shown, texts() or last() to say the box was expected; see ScriptedPrompter). A box shown
// while a transaction is open fails it at once.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    datastore::Connection &db() { return dm->MyCon; }
    QVariant scalar(const QString &sql, const datastore::Params &p = {}) { return dm->MyCon.scalar(sql, p); }
    // Inserts a product and returns its URUN_ID.
    int addProduct(const QString &barcode, const QString &name = QStringLiteral("ÜRÜN"), double price = 10.0,
                   double stock = 0.0, int kdv = 20);
    double stockOf(int productId);
    // A second data module on this test's database, as another till would have; its boxes go to
    // secondPrompter. Checked like the first when the test ends.
    datastore::TDM &openSecondSession();

    QString databaseName;
    ScriptedPrompter prompter;
    std::unique_ptr<datastore::TDM> dm;
    ScriptedPrompter secondPrompter;
    std::unique_ptr<datastore::TDM> second;
    int exitCalls = 0;

private:
    datastore::ConnectionSettings sessionSettings() const;
    void checkSession(const char *name, datastore::TDM *session, const ScriptedPrompter &p);
};

} // namespace zelvio::test
