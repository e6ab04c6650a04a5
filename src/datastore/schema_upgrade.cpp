#include "datastore/schema_upgrade.h"
#include "datastore/connection.h"
#include "datastore/errors.h"
#include "datastore/installer.h"


namespace zelvio::datastore {

namespace {

// How long a till waits for another one that is upgrading the same database.
constexpr int kLockWaitSeconds = 60;

QString reasonOf(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    if (dynamic_cast<const SilentAbort *>(&e))
        return QStringLiteral("veri tabanı hatası (ayrıntısı gösterildi)");
    return QString::fromUtf8(e.what());
}

void createVersionTable(Connection &c)
{
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sema_surum (ADIM INT NOT NULL PRIMARY KEY, "
                          "ACIKLAMA VARCHAR(100) NOT NULL, UYGULANDI DATETIME NOT NULL) "
                          "ENGINE=InnoDB DEFAULT CHARSET=latin5 COLLATE=latin5_turkish_ci"));
}

void recordStep(Connection &c, const SchemaStep &step)
{
    c.exec(QStringLiteral("INSERT INTO sema_surum (ADIM, ACIKLAMA, UYGULANDI) VALUES (:N, :A, NOW())"),
           {{QStringLiteral("N"), step.number}, {QStringLiteral("A"), step.what.left(100)}});
}

void runStep(Connection &c, const SchemaStep &step)
{
    if (step.changesRowsOnly) {
        Transaction t(c);
        step.run(c);
        recordStep(c, step);
        t.commit();
        return;
    }
    step.run(c);
    recordStep(c, step);
}

} // namespace

const std::vector<SchemaStep> &schemaSteps()
{
    static const std::vector<SchemaStep> steps{
        // Databases laid down before the permission paths for backup and restore existed lack them;
        // the user permission window lists only the paths it finds.
        {1, QStringLiteral("eksik yetki tanımları"), true, [](Connection &c) { addMissingPermissions(c); }},
        // Every sale row carries the identifier the till gave the sale and its line number. The pair
        // is unique, so a second copy of a sale is refused, and its index finds a sale by identifier
        // when a COMMIT's answer was lost.
        {2, QStringLiteral("satış kimliği"), false,
         [](Connection &c) {
             c.exec(QStringLiteral("ALTER TABLE islem ADD COLUMN IF NOT EXISTS ISLEM_KIMLIK CHAR(36) NULL, "
                                   "ADD COLUMN IF NOT EXISTS ISLEM_SATIR INT NULL, "
                                   "ADD UNIQUE INDEX IF NOT EXISTS islem_kimlik (ISLEM_KIMLIK, ISLEM_SATIR)"));
         }},
        // The movement list opens on a day and pages through it newest first, and a product's movements
        // are read by product, kind and date; on years of sales both walk an index instead of the table.
        {3, QStringLiteral("işlem listesi indeksleri"), false,
         [](Connection &c) {
             c.exec(QStringLiteral("ALTER TABLE islem ADD INDEX IF NOT EXISTS islem_tarih_saat (ISLEM_TARIH, ISLEM_SAAT), "
                                   "ADD INDEX IF NOT EXISTS islem_urun_tur_tarih (ISLEM_URUNREF, ISLEM_TURU, ISLEM_TARIH)"));
         }},
    };
    return steps;
}

// The sale recorder writes the sale identifier of step 2.
int requiredSchemaVersion() { return 2; }

int schemaVersion(Connection &connection)
{
    const QVariant exists = connection.scalar(QStringLiteral(
        "select count(*) from information_schema.TABLES where TABLE_SCHEMA = DATABASE() and TABLE_NAME = 'sema_surum'"));
    if (exists.toInt() == 0)
        return 0;
    return connection.scalar(QStringLiteral("select coalesce(max(ADIM), 0) from sema_surum")).toInt();
}

SchemaUpgrade upgradeSchema(Connection &connection, const std::vector<SchemaStep> &steps)
{
    if (connection.inTransaction())
        throw UsageError("schema steps run outside any transaction: a table change would commit it");
    SchemaUpgrade result;
    QString lock;
    const SchemaStep *failed = nullptr;
    try {
        lock = QStringLiteral("zelvio-sema-") + connection.scalar(QStringLiteral("select DATABASE()")).toString();
        if (connection.scalar(QStringLiteral("select GET_LOCK(:L, :S)"),
                              {{QStringLiteral("L"), lock}, {QStringLiteral("S"), kLockWaitSeconds}})
                .toInt()
            != 1) {
            lock.clear();
            result.version = schemaVersion(connection);
            throw DbError(0, QStringLiteral("başka bir kasa veri tabanını güncelliyor ve %1 saniyede bitirmedi")
                                 .arg(kLockWaitSeconds));
        }
        createVersionTable(connection);
        result.version = schemaVersion(connection);
        for (const SchemaStep &step : steps) {
            if (step.number <= result.version)
                continue;
            failed = &step;
            runStep(connection, step);
            failed = nullptr;
            result.version = step.number;
            ++result.applied;
        }
    } catch (const std::exception &e) {
        const QString reason = reasonOf(e);
        result.problem = failed ? QStringLiteral("Veri tabanı güncellenemedi: %1. adım (%2) uygulanamadı: %3")
                                      .arg(failed->number)
                                      .arg(failed->what, reason)
                                : QStringLiteral("Veri tabanının sürümü denetlenemedi: ") + reason;
    }
    if (!lock.isEmpty()) {
        try {
            connection.scalar(QStringLiteral("select RELEASE_LOCK(:L)"), {{QStringLiteral("L"), lock}});
        } catch (...) {
            // The server lets the lock go with the session anyway.
        }
    }
    result.usable = result.version >= requiredSchemaVersion();
    if (!result.problem.isEmpty()) {
        result.problem += result.usable
            ? QStringLiteral("\nProgram veri tabanının şimdiki yapısıyla çalışmaya devam ediyor; sorun giderilince "
                             "program yeniden başlatıldığında güncelleme tamamlanır.")
            : QStringLiteral("\nProgram bu veri tabanıyla çalışamaz (sürüm %1, gereken %2). Veri tabanı kullanıcısının "
                             "tablo değiştirme yetkisini ve sunucunun durumunu kontrol edip programı yeniden başlatın.")
                  .arg(result.version)
                  .arg(requiredSchemaVersion());
    }
    return result;
}

SchemaUpgrade upgradeSchema(const ConnectionSettings &settings)
{
    Connection own;
    if (!own.open(settings)) {
        SchemaUpgrade result;
        result.problem = QStringLiteral("Veri tabanının sürümü denetlenemedi: ") + own.lastOpenError();
        result.usable = requiredSchemaVersion() == 0;
        return result;
    }
    return upgradeSchema(own);
}

} // namespace zelvio::datastore
