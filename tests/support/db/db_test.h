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

    QString databaseName;
    ScriptedPrompter prompter;
    std::unique_ptr<datastore::TDM> dm;
    int exitCalls = 0;
};

} // namespace zelvio::test
