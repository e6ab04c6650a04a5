/*
 * Checks, without a database, how server error numbers and messages become the Turkish texts a
 * user reads. `translateServerError` gives the text to show, whether the program must end, and the
 * number, text and key remembered as the last error. `openErrorText` serves failures while opening
 * and returns a text only, with the server's own words added in brackets. Both are driven by
 * tables of input and expected output, so a new error number is covered by adding a row; the long
 * lost-connection text has its own test.
 */
#include "datastore/error_translator.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using zelvio::datastore::openErrorText;
using zelvio::datastore::translateServerError;

namespace {

// One server error and everything its translation must give. The texts are UTF-8 and are converted
// when compared.
struct Case {
    int number;
    const char *message;
    const char *shown;
    // True for 2003 alone in this table: a server that cannot be reached leaves nothing to go on
    // with, whereas the other errors keep the till running.
    bool programEnds;
    // The number is remembered for 1048, 1062 and 1205 only; the other rows expect 0, even 1213,
    // though a deadlock is close in kind to the lock timeout 1205.
    int lastNumber;
    // Normally the server's message with the blanks at its ends removed. For 1048 it is just the
    // quoted column and for 1062 just the quoted value, in both cases with the quotes.
    const char *lastText;
    // Filled for duplicate keys (1062) only, again with the quotes around the name.
    const char *lastKey;
};

// Kept outside the table because 2006 and 2013 share this text and differ only in the number in
// brackets.
const QString lost2006 = QStringLiteral(
    "Sorgu sırasında MySQL sunucusu ile bağlantı kesildi. (2006)\r\nBunun nedeni;\r\n"
    "a) Ağ bağlantınızda kesinti yaşamış olabilirsiniz.\r\n"
    "b) Başka bir bilgisayardan kullanıcı adınız ile giriş yapılmış olabilir.\r\n"
    "c) Sistem yöneticiniz tarafından oturumunuz sonlandırılmış olabilir.");

// Several numbers appear more than once because their text depends on the message. 1366 and 1292
// name the column if the server does, taking the last part of a name such as
// `kavrena`.`urunler`.`URUN_TANIM`, and use a general sentence if it does not. For 1062 the server
// joins the parts of a key with a dash, which is shown as a slash: 'A-B' becomes 'A/B'. Number 0
// has no text of its own, so the trimmed message is shown.
const Case cases[] = {
    {0, "  Something odd  ", "Something odd", false, 0, "Something odd", ""},
    {1044, "Access denied", "Kullanıcının erişim hakkı yok.", false, 0, "Access denied", ""},
    {1045, "Access denied for user", "'Kullanıcı Adı' ya da 'Parola' hatalı girildi! \rya da kullanıcının giriş izni yok.", false, 0,
     "Access denied for user", ""},
    {1048, "Column 'URUN_BARKOD' cannot be null", "'URUN_BARKOD' alanı boş olamaz", false, 1048, "'URUN_BARKOD'", ""},
    {1049, "Unknown database 'x'", "'MySQL' sunucusu üzerinde veri tabanı bulunamadı.", false, 0, "Unknown database 'x'", ""},
    // A server that goes away no longer ends the program: the session reconnects.
    {1053, "Server shutdown in progress", "MySQL sunucusu kapatılıyor. Bu nedenle bağlantınız sonlandırılmıştır.", false, 0,
     "Server shutdown in progress", ""},
    {1077, "Normal shutdown", "MySQL sunucusu kapatılıyor. Bu nedenle bağlantınız sonlandırılmıştır.", false, 0, "Normal shutdown", ""},
    {1054, "Unknown column 'X' in 'field list'", "Bilinmeyen kolon adı. Unknown column 'X' in 'field list'", false, 0,
     "Unknown column 'X' in 'field list'", ""},
    {1062, "Duplicate entry '869' for key 'URUN_BARKOD'",
     "Benzersiz veri kabul eden alana aynı veri tekrar kaydedilemez!\r\nMükerrer değer 'URUN_BARKOD' = '869'", false, 1062, "'869'",
     "'URUN_BARKOD'"},
    {1062, "Duplicate entry 'A-B' for key 'PRIMARY'",
     "Benzersiz veri kabul eden alana aynı veri tekrar kaydedilemez!\r\nMükerrer değer 'PRIMARY' = 'A/B'", false, 1062, "'A/B'",
     "'PRIMARY'"},
    // A part that ends in a dash cuts the value there, and the closing quote is put back.
    {1062, "Duplicate entry 'A--B' for key 'K'",
     "Benzersiz veri kabul eden alana aynı veri tekrar kaydedilemez!\r\nMükerrer değer 'K' = 'A'", false, 1062, "'A'", "'K'"},
    {1062, "Duplicate entry 'A-' for key 'K'",
     "Benzersiz veri kabul eden alana aynı veri tekrar kaydedilemez!\r\nMükerrer değer 'K' = 'A'", false, 1062, "'A'", "'K'"},
    {1064, "You have an error in your SQL syntax",
     "Çalıştırılmak istenen SQL kodunda hata var, lütfen .log dosyasından kontrol ediniz.", false, 0,
     "You have an error in your SQL syntax", ""},
    {1109, "Unknown table", "Bilinmeyen tablo adı, lütfen .log dosyasından kontrol ediniz.", false, 0, "Unknown table", ""},
    {1146, "Table 'k.x' doesn't exist", "Gerçekleştirilmek istenen işlem için tablo bulunamadı. Table 'k.x' doesn't exist", false, 0,
     "Table 'k.x' doesn't exist", ""},
    {1205, "Lock wait timeout exceeded", "Kaydı kullanan başka bir kullanıcı var. Daha sonra tekrar deneyiniz.", false, 1205,
     "Lock wait timeout exceeded", ""},
    {1305, "PROCEDURE p does not exist", "Çalıştırılmak istenen procedure veri tabanında yok.", false, 0,
     "PROCEDURE p does not exist", ""},
    {1451, "Cannot delete or update a parent row", "Hareket gören kart silinemez.", false, 0, "Cannot delete or update a parent row", ""},
    {1452, "Cannot add or update a child row", "İşlem yapılmak istenen kayıt güncellenemedi. Kayıt silinmiş olabilir.", false, 0,
     "Cannot add or update a child row", ""},
    {2003, "Can't connect", "MySQL sunucusu ile bağlantı kurulamıyor. Ağ ayarları ve veri tabanı servisini kontrol edin.", true, 0,
     "Can't connect", ""},
    // What a shop meets: texts the Turkish tables cannot hold, values that do not fit, deadlocks.
    {1366, "Incorrect string value: '\\xE2\\x82\\xAC' for column `kavrena`.`urunler`.`URUN_TANIM` at row 1",
     "'URUN_TANIM' alanına girilen metinde veri tabanının saklayamadığı bir karakter var (örneğin € işareti ya da "
     "emoji). Bu karakteri çıkarıp tekrar deneyiniz.",
     false, 0, "Incorrect string value: '\\xE2\\x82\\xAC' for column `kavrena`.`urunler`.`URUN_TANIM` at row 1", ""},
    {1366, "Incorrect string value",
     "Girilen metinde veri tabanının saklayamadığı bir karakter var (örneğin € işareti ya da emoji). Bu karakteri "
     "çıkarıp tekrar deneyiniz.",
     false, 0, "Incorrect string value", ""},
    {1267, "Illegal mix of collations (latin5_turkish_ci,IMPLICIT) and (utf8mb4_general_ci,COERCIBLE) for operation '='",
     "Aranan ya da karşılaştırılan metinde veri tabanının tanımadığı bir karakter var (örneğin € işareti ya da emoji). "
     "Bu karakteri çıkarıp tekrar deneyiniz.",
     false, 0, "Illegal mix of collations (latin5_turkish_ci,IMPLICIT) and (utf8mb4_general_ci,COERCIBLE) for operation '='", ""},
    {1406, "Data too long for column 'URUN_TANIM' at row 1",
     "'URUN_TANIM' alanına girilen değer çok uzun. Lütfen daha kısa bir değer giriniz.", false, 0,
     "Data too long for column 'URUN_TANIM' at row 1", ""},
    {1264, "Out of range value for column 'URUN_SATISFIYAT' at row 1",
     "'URUN_SATISFIYAT' alanına girilen sayı izin verilen aralığın dışında. Lütfen değeri kontrol ediniz.", false, 0,
     "Out of range value for column 'URUN_SATISFIYAT' at row 1", ""},
    {1265, "Data truncated for column 'URUN_KDV' at row 1",
     "'URUN_KDV' alanına girilen değer bu alana uygun değil. Lütfen değeri kontrol ediniz.", false, 0,
     "Data truncated for column 'URUN_KDV' at row 1", ""},
    {1292, "Incorrect date value: '2024-02-30' for column `kavrena`.`islem`.`ISLEM_TARIH` at row 1",
     "'ISLEM_TARIH' alanına girilen tarih, saat ya da sayı değeri geçersiz: '2024-02-30'. Lütfen değeri kontrol ediniz.",
     false, 0, "Incorrect date value: '2024-02-30' for column `kavrena`.`islem`.`ISLEM_TARIH` at row 1", ""},
    {1292, "Truncated incorrect DOUBLE value: 'abc'",
     "Girilen tarih, saat ya da sayı değeri geçersiz: 'abc'. Lütfen değeri kontrol ediniz.", false, 0,
     "Truncated incorrect DOUBLE value: 'abc'", ""},
    {1213, "Deadlock found when trying to get lock; try restarting transaction",
     "Kayıt aynı anda başka bir kullanıcı tarafından da değiştirildiği için işlem tamamlanamadı ve geri alındı. "
     "Lütfen işlemi tekrar deneyiniz.",
     false, 0, "Deadlock found when trying to get lock; try restarting transaction", ""},
};

} // namespace

TEST(ErrorTranslation, EveryNumberGivesItsTextActionAndLastError)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        // The number alone does not identify a row, as 1062 occurs four times; the message tells
        // which one failed.
        SCOPED_TRACE(c.message);
        const auto t = translateServerError(c.number, QString::fromUtf8(c.message));
        EXPECT_EQ(t.shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(t.programEnds, c.programEnds);
        EXPECT_EQ(t.lastNumber, c.lastNumber);
        EXPECT_EQ(t.lastText, QString::fromUtf8(c.lastText));
        // Qt treats a null and an empty QString as equal, so an empty expected key matches
        // whichever of the two the translation returns.
        EXPECT_EQ(t.lastKey, QString::fromUtf8(c.lastKey));
    }
}

// Covers the two numbers for a lost connection, 2006 and 2013.
TEST(ErrorTranslation, LostConnectionNamesItsNumber)
{
    EXPECT_EQ(translateServerError(2006, QStringLiteral("gone away")).shown, lost2006);
    // The expected text for 2013 is made from the one for 2006, so the test also requires that
    // nothing but the number differs.
    QString t2013 = lost2006;
    t2013.replace(QStringLiteral("(2006)"), QStringLiteral("(2013)"));
    const auto t = translateServerError(2013, QStringLiteral("Lost connection"));
    EXPECT_EQ(t.shown, t2013);
    EXPECT_FALSE(t.programEnds) << "the till keeps its basket and reconnects";
}

// Covers failures while opening, where the server's words are kept because they carry details such
// as the user, host or database name that the Turkish sentence lacks.
TEST(ErrorTranslation, OpeningErrorsUseTheTurkishTextsAndKeepTheServersWords)
{
    // The rows cover three forms of the result. A known number gives its Turkish text followed by
    // the message in brackets, and 2005 shares the text of 2003. An empty message adds no
    // brackets. A number without a Turkish text, here 0 and 1193, gives the message alone, so it
    // is not repeated in brackets behind itself.
    const struct {
        int number;
        const char *message;
        const char *shown;
    } cases[] = {
        {1045, "Access denied for user 'kasa'@'192.0.2.5' (using password: YES)",
         "'Kullanıcı Adı' ya da 'Parola' hatalı girildi! \rya da kullanıcının giriş izni yok. "
         "(Access denied for user 'kasa'@'192.0.2.5' (using password: YES))"},
        {1049, "Unknown database 'kavrena'",
         "'MySQL' sunucusu üzerinde veri tabanı bulunamadı. (Unknown database 'kavrena')"},
        {2003, "Can't connect to server on '192.0.2.10' (111)",
         "MySQL sunucusu ile bağlantı kurulamıyor. Ağ ayarları ve veri tabanı servisini kontrol edin. "
         "(Can't connect to server on '192.0.2.10' (111))"},
        {2005, "Unknown server host 'kasa-sunucu' (-2)",
         "MySQL sunucusu ile bağlantı kurulamıyor. Ağ ayarları ve veri tabanı servisini kontrol edin. "
         "(Unknown server host 'kasa-sunucu' (-2))"},
        {1045, "", "'Kullanıcı Adı' ya da 'Parola' hatalı girildi! \rya da kullanıcının giriş izni yok."},
        {0, "Veri klasörü bulunamadı: /x", "Veri klasörü bulunamadı: /x"},
        {1193, "Unknown system variable 'x'", "Unknown system variable 'x'"},
    };
    for (const auto &c : cases) {
        // 1045 occurs twice, with and without a message; the compared texts in the failure output
        // tell the two apart.
        SCOPED_TRACE(c.number);
        EXPECT_EQ(openErrorText(c.number, QString::fromUtf8(c.message)), QString::fromUtf8(c.shown));
    }
}
