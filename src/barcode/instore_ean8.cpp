#include "barcode/instore_ean8.h"

#include "barcode/barcode_kind.h"
#include "barcode/check_digit.h"

namespace zelvio::barcode {

namespace {
constexpr int BodyLength = 7;
}

QString Code_EAN8(const QString &articleCode)
{
    if (!articleCode.isEmpty() && !Sayi_Kontrol(articleCode))
        return {};
    QString body = articleCode;
    // The "3" goes in front only once the article code has reached its six digits, so shorter codes
    // first collect their zeros and then get the "3".
    while (body.size() < BodyLength)
        body.prepend(body.size() == ArticleCodeLength ? u'3' : u'0');
    return appendGtinCheckDigit(body.right(BodyLength));
}

QString articleCodeFromInStoreEan8(const QString &code)
{
    if (code.size() != 8 || code.front() != u'3' || !Sayi_Kontrol(code))
        return {};
    return code.mid(1, ArticleCodeLength);
}

} // namespace zelvio::barcode
