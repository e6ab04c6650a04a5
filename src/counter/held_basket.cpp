#include "counter/held_basket.h"

#include "counter/held_basket_file.h"
#include "util/errors.h"
#include "util/prompter.h"

#include <utility>

namespace zelvio::counter {

HeldBasket::HeldBasket(QString filePath, Prompter &prompter)
    : m_path(std::move(filePath)), m_prompter(prompter), m_status(idleStatusText())
{
}

QString HeldBasket::idleStatusText() { return QStringLiteral("[F1] - Sepet Beklet"); }

QString HeldBasket::emptyBasketMessage()
{
    return QStringLiteral("Sepet içinde ürün olmadan bu özelliği kullanamazsınız. ");
}

QString HeldBasket::finishSaleFirstMessage()
{
    return QStringLiteral("Bekleyen sepeti geri çağırmak için mevcut satışı sonlandırın.");
}

HeldBasket::Outcome HeldBasket::SepetBeklet(Basket &basket, PendingEntry &pending)
{
    const bool held = m_saveOrder == 1;
    if (basket.isEmpty() && !held) {
        m_prompter.errorMessage(emptyBasketMessage());
        return Outcome::RefusedEmpty;
    }
    if (!basket.isEmpty() && held) {
        m_prompter.errorMessage(finishSaleFirstMessage());
        return Outcome::RefusedBusy;
    }

    if (!held) {
        // The file first: a basket that could not be written is not cleared away, or it would be lost.
        try {
            writeHeldBasketFile(m_path, basket.lines());
        } catch (const util::FileError &e) {
            m_prompter.errorMessage(e.message());
            return Outcome::NotHeld;
        }
        m_saveOrder = 1;
        m_held = basket.totals();
        m_status = QStringLiteral("Bekleyen sepet toplamı: ") + m_held.grandTotal.toDisplay(2) + QStringLiteral(" TL");
        basket.SatisTemizle(pending);
        return Outcome::Held;
    }

    // Recall. A file that cannot be read brings nothing back and the basket stays held, so the
    // cashier can repair or retry without losing what the status bar still tells.
    QList<BasketLine> lines;
    try {
        lines = readHeldBasketFile(m_path);
        // Every held basket has lines; an empty one is a file that is not ours.
        if (lines.isEmpty())
            throw util::FileError(QStringLiteral("Bekleyen sepet dosyasında ürün yok; sepet geri çağrılamadı."));
    } catch (const util::FileError &e) {
        m_prompter.errorMessage(e.message());
        return Outcome::NotRecalled;
    }
    m_saveOrder = 0;
    m_status = QStringLiteral("[F1] Sepeti Beklet");
    basket.restore(std::move(lines), m_held);
    return Outcome::Recalled;
}

} // namespace zelvio::counter
