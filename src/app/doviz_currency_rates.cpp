/*
 * Reads the currency window anew on each call and keeps no copy, so the window must outlive this
 * object.
 */
#include "app/doviz_currency_rates.h"

#include "reference/ui/doviz_form.h"

namespace zelvio::app {

util::Rate DovizCurrencyRates::dollar() const { return m_form.rates().dollar; }
util::Rate DovizCurrencyRates::euro() const { return m_form.rates().euro; }
util::Rate DovizCurrencyRates::sterling() const { return m_form.rates().sterling; }
QString DovizCurrencyRates::dateText() const { return m_form.dateText(); }

} // namespace zelvio::app
