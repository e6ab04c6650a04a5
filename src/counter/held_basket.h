#pragma once

#include "counter/basket.h"

#include <QString>

namespace zelvio {
class Prompter;
}

namespace zelvio::counter {

// F1 at the counter: parks the sale in progress to serve another customer and brings it back later.
// One basket can be held at a time. The lines go to a file, the values beside them stay in memory,
// so a held basket ends with the program (the file stays and is overwritten by the next hold).
class HeldBasket {
public:
    // `filePath`: "sakla.sepet" in the program folder.
    HeldBasket(QString filePath, Prompter &prompter);

    enum class Outcome {
        RefusedEmpty, // nothing in the basket and nothing held: message shown
        RefusedBusy,  // a sale in progress while one is held: message shown
        Held,         // the basket is parked and the counter is empty
        Recalled,     // the held basket is back
        NotHeld,      // the file could not be written: message shown, the sale stays on the counter
        NotRecalled,  // the file could not be read or is damaged: message shown, still held
    };
    // F1 on `basket`, whose pending entry is `pending`.
    Outcome SepetBeklet(Basket &basket, PendingEntry &pending);

    // 1 while a basket is held.
    int saveOrder() const { return m_saveOrder; }
    // What the status bar says after the last hold or recall.
    QString statusText() const { return m_status; }
    const BasketTotals &heldTotals() const { return m_held; }
    QString filePath() const { return m_path; }

    // The status text while nothing is held, at the start and after a recall alike.
    static QString idleStatusText();
    static QString emptyBasketMessage();
    static QString finishSaleFirstMessage();

private:
    QString m_path;
    Prompter &m_prompter;
    int m_saveOrder = 0;
    BasketTotals m_held;
    QString m_status;
};

} // namespace zelvio::counter
