/*
 * Reads the shop's own data from the database and joins it into the combined lines of a receipt
 * header, leaving out the labels of a missing phone, tax office or tax number.
 */
#include "sale/company_data.h"

#include "datastore/connection.h"

namespace zelvio::sale {

CompanyData CompanyData::read(datastore::Connection &connection)
{
    CompanyData c;
    const datastore::ResultSet r = connection.query(QStringLiteral(
        "select FIRMA_ADI, ADRES, SEMT, SEHIR, TELEFON, VDAIRE, VNO from firma_bilgileri order by FIRMA_ADI limit 1"));
    if (r.rows.empty())
        return c;
    // The indexes follow the column order of the select above; a column added or moved there must
    // be changed here too.
    const auto &row = r.rows.front();
    c.name = row[0].toString();
    c.address = row[1].toString();
    c.district = row[2].toString();
    c.city = row[3].toString();
    c.phone = row[4].toString();
    c.taxOffice = row[5].toString();
    c.taxNumber = row[6].toString();
    return c;
}

QString CompanyData::districtLine() const
{
    QString line = district + QLatin1Char('/') + city;
    if (!phone.isEmpty())
        line += QStringLiteral(" TEL: ") + phone;
    return line;
}

QString CompanyData::taxLine() const
{
    QString line;
    if (!taxOffice.isEmpty())
        line = QStringLiteral("V.D. : ") + taxOffice;
    if (!taxNumber.isEmpty())
        line += QStringLiteral("   V.NO. : ") + taxNumber;
    return line;
}

} // namespace zelvio::sale
