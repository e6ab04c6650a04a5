#pragma once

#include <QString>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::sale {

// The shop's own data as the receipt header prints it (firma_bilgileri holds one row).
struct CompanyData {
    QString name;      // FIRMA_ADI
    QString address;   // ADRES
    QString district;  // SEMT
    QString city;      // SEHIR
    QString phone;     // TELEFON
    QString taxOffice; // VDAIRE
    QString taxNumber; // VNO

    // The stored row, or empty values when the shop has not entered its data yet.
    static CompanyData read(datastore::Connection &connection);

    // "district/city", then " TEL: phone" when there is a phone.
    QString districtLine() const;
    // "V.D. : office" when there is one, then "   V.NO. : number" when there is one.
    QString taxLine() const;
};

} // namespace zelvio::sale
