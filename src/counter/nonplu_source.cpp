/*
 * Loads the scale-barcode definitions from nonplu_setup and keeps a decoder built from them, so
 * that a scan normally costs no query. A change signalled by a followed dataset only marks the
 * decoder stale. The query itself waits for the next call of decoder(), so several changes in a
 * row lead to one reading.
 */
#include "counter/nonplu_source.h"

#include "datastore/connection.h"
#include "datastore/dataset.h"
#include "util/variant_numbers.h"

namespace zelvio::counter {

namespace {

const QString kDefinitionSql = QStringLiteral(
    "select NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, NPLU_FMTURU, NPLU_KONTROL_HANESI, "
    "NPLU_ONDALIKBOYUT, NPLU_STATUS from nonplu_setup order by NPLU_NO");

} // namespace

QList<devices::NonPluDefinition> readNonPluDefinitions(datastore::Connection &connection)
{
    QList<devices::NonPluDefinition> out;
    const datastore::ResultSet rs = connection.query(kDefinitionSql);
    for (const datastore::Row &row : rs.rows) {
        const auto at = [&](const char *name) -> const QVariant & {
            return row[static_cast<std::size_t>(rs.fieldIndex(QLatin1String(name)))];
        };
        bool number = false;
        // The number is taken from trimmed text, so " 27 " gives 27; an empty or non-numeric value
        // fails the conversion and its row is skipped without an error.
        const int prefix = at("NPLU_NO").toString().trimmed().toInt(&number);
        if (!number || prefix < 20 || prefix > 29)
            continue;
        devices::NonPluDefinition d;
        d.prefix = prefix;
        d.productLength = util::VarToInt(at("NPLU_PLUBOYUT"));
        d.checkDigitLength = util::VarToInt(at("NPLU_KONTROL_HANESI"));
        d.valueKind = devices::nonPluValueKindFromText(at("NPLU_FMTURU").toString());
        d.valueLength = util::VarToInt(at("NPLU_FMBOYUT"));
        d.decimals = util::VarToInt(at("NPLU_ONDALIKBOYUT"));
        d.barcodeKind = at("NPLU_BARKODTIP").toString();
        d.status = at("NPLU_STATUS").toString();
        out.append(d);
    }
    return out;
}

NonPluDefinitions::NonPluDefinitions(datastore::Connection &connection, QObject *parent)
    : QObject(parent), m_connection(connection)
{
}

void NonPluDefinitions::follow(datastore::Dataset &dataset)
{
    // One loop can connect these three because their signals share one type. Following the same
    // dataset twice does no harm, as invalidate() merely clears a flag.
    for (auto signal : {&datastore::Dataset::rowChanged, &datastore::Dataset::rowInserted,
                        &datastore::Dataset::rowRemoved})
        connect(&dataset, signal, this, &NonPluDefinitions::invalidate);
    connect(&dataset, &datastore::Dataset::rowsReset, this, &NonPluDefinitions::invalidate);
}

const devices::NonPluDecoder &NonPluDefinitions::decoder()
{
    if (!m_loaded) {
        // Counted before the query, so a reading that throws is counted too.
        ++m_reads;
        m_decoder = devices::NonPluDecoder(readNonPluDefinitions(m_connection));
        m_loaded = true;
    }
    return m_decoder;
}

} // namespace zelvio::counter
