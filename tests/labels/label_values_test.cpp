/*
 * Pins the texts printed on a label and the names of the templates offered for it. The value tests
 * push tables of input and expected text through depoText, KurusKontrol and labelVariables, so a
 * new case is one more row. The template tests check sortTemplateNames on lists in memory and
 * labelTemplateNames on a real temporary folder, whose result has to come out in that same order.
 */
#include "labels/label_templates.h"
#include "labels/label_values.h"

#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelvio::labels {
namespace {

TEST(LabelValues, DepoChangesOnlyTheFirstBlankAndTheFirstComma)
{
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"ABC Gıda, Şube 2", u"ABCGıda- Şube 2"},
        {u"Tek", u"Tek"},
        {u"A, B, C", u"A-B, C"}, // the blank goes first, then the first comma
        {u"", u""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(depoText(QString::fromUtf16(in)), QString::fromUtf16(out));
}

TEST(LabelValues, PriceFormat)
{
    // With `hide`, the thousands dot is left out and the kuruş appear only when they are not zero;
    // without it both are printed, so 1234.05 gives 1234,05 or 1.234,05. Rounding comes before the
    // test for zero kuruş: 12.999 becomes 13.00 and prints as 13.
    struct Case {
        const char *price;
        bool hide;
        const char *shown;
    };
    const Case cases[] = {
        {"12", true, "12"},
        {"12.5", true, "12,50"},
        {"1234.05", true, "1234,05"},
        {"5.05", true, "5,05"},
        {"1234.05", false, "1.234,05"},
        {"12", false, "12,00"},
        {"0", true, "0"},
        {"12.345", true, "12,35"}, // shown to the kuruş, halves away from zero
        {"12.999", true, "13"},
        // The sign stays where the whole part is zero, and on whole prices.
        {"-0.5", true, "-0,50"},
        {"-12", true, "-12"},
        {"-1234.5", true, "-1234,50"},
        {"-1234.5", false, "-1.234,50"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KurusKontrol(util::Money::parseDb(QString::fromLatin1(c.price)), c.hide), QLatin1String(c.shown))
            << c.price << (c.hide ? " hidden" : "");
}

TEST(LabelValues, ElevenVariablesAsTheLabelPrintsThem)
{
    // Production and expiry differ so that a swap shows, and 5 January shows the padding to
    // 05.01.2026. The lists are compared by position, so the order of the variables counts as well
    // as their names and values.
    LabelInput in;
    in.product.barcode = QStringLiteral("8690000000012");
    in.product.name = QStringLiteral(u"Süt \"Tam\" [1 L]");
    in.product.brand = QStringLiteral("MARKA");
    in.product.specialCode = QStringLiteral("OK-1");
    in.product.vat = 20;
    in.product.price = util::Money::parseDb(u"1234.5");
    in.companyName = QStringLiteral(u"ABC Gıda, Şube 2");
    in.note = QStringLiteral("not");
    in.production = QDate(2026, 1, 5);
    in.expiry = QDate(2026, 12, 31);
    const QList<QPair<QString, QString>> expected = {
        {"DEPO", QStringLiteral(u"ABCGıda- Şube 2")},
        {"TL_SIMGE", QString(QChar(0x00A8))},
        {"BARKOD_NO", "8690000000012"},
        {"STOK_ADI", QStringLiteral(u"Süt \"Tam\" [1 L]")},
        {"KDV", "20"},
        {"URUN_SATIS_FIYAT", "1.234,50"},
        {"STOK_MARKA", "MARKA"},
        {"URUN_OZELKOD", "OK-1"},
        {"SON_KULLANIM_TARIH", "31.12.2026"},
        {"URETIM_TARIH", "05.01.2026"},
        {"KULLANICI_ACIKLAMA", "not"},
    };
    EXPECT_EQ(labelVariables(in), expected);
}

TEST(LabelTemplates, TurkishOrderIgnoringCase)
{
    struct Case {
        QStringList given;
        QStringList sorted;
    };
    // In the Turkish alphabet ı comes before i, and ç, ş, ö, ü follow c, s, o, u, which plain code
    // point order would break. Digits are compared one by one, not as numbers, so Raf Etiketi 10
    // stands before Raf Etiketi 2.
    const Case cases[] = {
        {{u"ince"_qs, u"ılık"_qs}, {u"ılık"_qs, u"ince"_qs}},
        {{u"dere"_qs, u"çay"_qs, u"cam"_qs}, {u"cam"_qs, u"çay"_qs, u"dere"_qs}},
        // Case does not move a name: "Işık" (capital ı) stays among the ı names, "İnce" among the i.
        {{u"inci"_qs, u"İnce"_qs, u"Işık"_qs, u"ılgın"_qs}, {u"ılgın"_qs, u"Işık"_qs, u"İnce"_qs, u"inci"_qs}},
        {{u"Zeytin"_qs, u"şeker"_qs, u"Sabun"_qs, u"üzüm"_qs, u"Un"_qs, u"Ödeme"_qs, u"Ot"_qs},
         {u"Ot"_qs, u"Ödeme"_qs, u"Sabun"_qs, u"şeker"_qs, u"Un"_qs, u"üzüm"_qs, u"Zeytin"_qs}},
        {{u"Raf Etiketi 2"_qs, u"raf etiketi"_qs, u"Raf Etiketi 10"_qs},
         {u"raf etiketi"_qs, u"Raf Etiketi 10"_qs, u"Raf Etiketi 2"_qs}},
    };
    for (const Case &c : cases) {
        QStringList names = c.given;
        sortTemplateNames(names);
        EXPECT_EQ(names, c.sorted);
        // The same names in any other order give the same list: the saved index must keep meaning.
        QStringList reversed(c.given.rbegin(), c.given.rend());
        sortTemplateNames(reversed);
        EXPECT_EQ(reversed, c.sorted);
    }
}

TEST(LabelTemplates, NamesFromTheFolderWithoutExtension)
{
    QTemporaryDir dir;
    const QString folder = labelTemplateFolder(dir.path());
    // Besides the template folder this makes a subfolder whose name ends in .fr3; it must not be
    // listed, as only files count.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/alt.fr3")));
    // The files are made out of alphabetical order, one with an upper-case extension that must
    // still match and one .txt that must be left out.
    for (const QString &name : {u"Çubuk.fr3"_qs, u"Ayna.FR3"_qs, u"notlar.txt"_qs, u"Cam.fr3"_qs}) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(labelTemplateNames(folder), (QStringList{u"Ayna"_qs, u"Cam"_qs, u"Çubuk"_qs}));
}

} // namespace
} // namespace zelvio::labels
