#include "counter/nonplu_source.h"

#include "datastore/connection.h"
#include "util/variant_numbers.h"

namespace zelvio::counter {

namespace {

const QString kDefinitionSql = QStringLiteral(
    "select NPLU_NO, NPLU_BARKODTIP, NPLU_PLUBOYUT, NPLU_FMBOYUT, NPLU_FMTURU, NPLU_KONTROL_HANESI, "
    "NPLU_ONDALIKBOYUT, NPLU_STATUS from nonplu_setup where NPLU_NO = :NO");

} // namespace

QList<devices::NonPluDefinition> readNonPluDefinitions(datastore::Connection &connection, int prefix)
{
    QList<devices::NonPluDefinition> out;
    if (prefix < 20 || prefix > 29)
        return out;
    const datastore::ResultSet rs = connection.query(kDefinitionSql, {{QStringLiteral("NO"), QString::number(prefix)}});
    for (const datastore::Row &row : rs.rows) {
        const auto at = [&](const char *name) -> const QVariant & {
            return row[static_cast<std::size_t>(rs.fieldIndex(QLatin1String(name)))];
        };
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

} // namespace zelvio::counter
