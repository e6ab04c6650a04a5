#pragma once

#include "util/fixed_point.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace zelvio::datastore {
class Connection;
}

namespace zelvio::reference {

// The one set of selling rates the program keeps, in Turkish lira per unit.
struct StoredRates {
    QString date; // TARIH as stored
    util::Rate dollar = util::Rate::fromInt(1);
    util::Rate euro = util::Rate::fromInt(1);
    util::Rate sterling = util::Rate::fromInt(1);
};

// The row of `doviz`, or nothing when the table is empty.
std::optional<StoredRates> readStoredRates(datastore::Connection &connection);

// Stores the rates in the one row of `doviz`, in a transaction. The rates are number texts with "."
// (bound as values); a table that has lost its row gets it back, so saved rates are never dropped.
void writeRates(datastore::Connection &connection, const QString &date, const QString &dollar, const QString &euro,
                const QString &sterling);

// The path of the currency-rate service under its address.
inline constexpr const char16_t *kRatesPath = u"functions/wp_dsp.php";
// The service's address until the shop sets another one ("Parametreler.ini", [Doviz] KurAdresi).
inline constexpr const char16_t *kDefaultRatesAddress = u"http://www.velkotek.com.tr/";

// The full address of the rates service from the settings in `parametersIni`: the address set
// there (or the default) with the service's path. An address that is no http or https address
// gives an empty QUrl: the program asks no other kind of place.
QUrl ratesEndpoint(const QString &parametersIni);
QUrl ratesEndpointFrom(const QString &address);

} // namespace zelvio::reference
