/*
 * Reads and stores the single currency row of `doviz`, and builds the URL for asking the service.
 * Reading and writing share only the table; the writer updates first and inserts only when that
 * found no row. The URL functions touch no database: one fetches the setting, the other normalises
 * and checks it, so an empty QUrl has to be handled by the caller.
 */
#include "reference/doviz_rates.h"

#include "datastore/connection.h"
#include "util/inifile.h"

namespace zelvio::reference {

namespace {

// There is no WHERE, so this relies on the table holding one row. The markers must match the keys
// bound in writeRates, which serve both statements.
const QString updateSql = QStringLiteral("UPDATE `doviz` SET `TARIH` = :TARIH, `DOLARSATIS` = :DOLAR, "
                                         "`EUROSATIS` = :EURO, `STERLINSATIS` = :STERLIN");
const QString insertSql = QStringLiteral("INSERT INTO `doviz` (`TARIH`, `DOLARSATIS`, `EUROSATIS`, `STERLINSATIS`) "
                                         "VALUES (:TARIH, :DOLAR, :EURO, :STERLIN)");

} // namespace

std::optional<StoredRates> readStoredRates(datastore::Connection &connection)
{
    const datastore::ResultSet rs = connection.query(QStringLiteral("select * from doviz"));
    if (rs.rows.empty())
        return std::nullopt;
    // Columns are looked up by name, so their order in the table does not matter. The row must
    // exist, hence the empty check before.
    const auto value = [&rs](const char *field) {
        return rs.rows.front().at(size_t(rs.fieldIndex(QString::fromLatin1(field))));
    };
    StoredRates r;
    r.date = value("TARIH").toString();
    r.dollar = util::Rate::fromVariant(value("DOLARSATIS"));
    r.euro = util::Rate::fromVariant(value("EUROSATIS"));
    r.sterling = util::Rate::fromVariant(value("STERLINSATIS"));
    return r;
}

void writeRates(datastore::Connection &connection, const QString &date, const QString &dollar, const QString &euro,
                const QString &sterling)
{
    const datastore::Params params{{QStringLiteral("TARIH"), date},
                                   {QStringLiteral("DOLAR"), dollar},
                                   {QStringLiteral("EURO"), euro},
                                   {QStringLiteral("STERLIN"), sterling}};
    // Spans both the UPDATE and the INSERT; an exception from either skips commit().
    datastore::Transaction t(connection);
    // The session counts the rows found, so an unchanged row counts too; none found means no row.
    if (connection.exec(updateSql, params).affectedRows == 0)
        connection.exec(insertSql, params);
    t.commit();
}

QUrl ratesEndpointFrom(const QString &address)
{
    QString text = address.trimmed();
    if (text.isEmpty() || text == QLatin1String("-1"))
        text = QString::fromUtf16(kDefaultRatesAddress);
    QUrl base = QUrl::fromUserInput(text);
    const QString scheme = base.scheme().toLower();
    if (!base.isValid() || base.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // "http://host/kur" is a folder: the service lies under it, not beside it.
    if (!base.path().endsWith(QLatin1Char('/')))
        base.setPath(base.path() + QLatin1Char('/'));
    return base.resolved(QUrl(QString::fromUtf16(kRatesPath)));
}

QUrl ratesEndpoint(const QString &parametersIni)
{
    return ratesEndpointFrom(util::load_inifile(parametersIni, QStringLiteral("Doviz"), QStringLiteral("KurAdresi")));
}

} // namespace zelvio::reference
