#pragma once

#include "counter/currency_rates.h"

namespace zelvio::reference {
class TDoviz_Form;
}

namespace zelvio::app {

// The counter converts its total with the rates of the currency window (and shows their date in the
// currency images' hints); the window refuses a rate of 0 or less, so none reaches the counter.
class DovizCurrencyRates : public counter::CurrencyRates {
public:
    explicit DovizCurrencyRates(const reference::TDoviz_Form &form) : m_form(form) {}

    util::Rate dollar() const override;
    util::Rate euro() const override;
    util::Rate sterling() const override;
    QString dateText() const override;

private:
    const reference::TDoviz_Form &m_form;
};

} // namespace zelvio::app
