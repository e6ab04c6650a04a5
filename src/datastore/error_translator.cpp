/*
 * Turns a database error number and the server's English message into the Turkish text to show,
 * plus the values that callers report themselves. translateServerError picks the text by number;
 * where that text needs a column, value or key, small parsers cut it out of the message and fall
 * back to something usable when the expected wording is absent. openErrorText serves the opening
 * of a session: it reuses some of those texts and adds the server's own words. Nothing here keeps
 * state, so calls may come in any order, but the parsers depend on the server's English wording.
 */
#include "datastore/error_translator.h"

namespace zelvio::datastore {

namespace {

// 2006 and 2013 share this text, so the number in parentheses is what tells them apart when a user
// reads the message out.
QString lostConnectionText(int number)
{
    return QStringLiteral("Sorgu sırasında MySQL sunucusu ile bağlantı kesildi. (%1)\r\nBunun nedeni;\r\n"
                          "a) Ağ bağlantınızda kesinti yaşamış olabilirsiniz.\r\n"
                          "b) Başka bir bilgisayardan kullanıcı adınız ile giriş yapılmış olabilir.\r\n"
                          "c) Sistem yöneticiniz tarafından oturumunuz sonlandırılmış olabilir.")
        .arg(number);
}

// Used for 2003 while translating and for 2002 and 2005 while opening, so an unreachable server
// reads the same in each case.
QString connectionImpossibleText()
{
    return QStringLiteral("MySQL sunucusu ile bağlantı kurulamıyor. Ağ ayarları ve veri tabanı servisini kontrol edin.");
}

// "… for column 'X' at row 1" or "… for column `db`.`table`.`X` at row 1" → 'X'; empty when the
// message names no column.
QString columnOfMessage(const QString &message)
{
    // The trailing blank belongs to the marker, so the remainder begins directly at the name's
    // opening quote.
    const QLatin1String forColumn("for column ");
    const qsizetype at = message.indexOf(forColumn);
    if (at < 0)
        return QString();
    QString rest = message.mid(at + forColumn.size());
    // The row suffix is optional: without it everything after the marker counts as the name.
    const qsizetype row = rest.indexOf(QLatin1String(" at row"));
    if (row >= 0)
        rest.truncate(row);
    rest = rest.trimmed();
    QString name = rest;
    if (rest.endsWith(QLatin1Char('`'))) {
        // Starting at size - 2 skips the closing backtick, so the search stops at the opening one
        // of the last part. For `t`.`X` the size is 7 and open is 4, so mid(5, 1) gives X without
        // its table.
        const qsizetype open = rest.lastIndexOf(QLatin1Char('`'), rest.size() - 2);
        name = rest.mid(open + 1, rest.size() - open - 2);
    } else if (rest.size() >= 2 && rest.startsWith(QLatin1Char('\'')) && rest.endsWith(QLatin1Char('\''))) {
        name = rest.mid(1, rest.size() - 2);
    }
    // Every quoting style leaves here in single quotes. An empty name must stay empty, because
    // aboutColumn tests for that to choose its general wording.
    return name.isEmpty() ? QString() : QLatin1Char('\'') + name + QLatin1Char('\'');
}

// The quoted value of "Incorrect … value: 'x' …", or empty.
QString valueOfMessage(const QString &message)
{
    const QLatin1String value("value: '");
    const qsizetype at = message.indexOf(value);
    if (at < 0)
        return QString();
    // The minus one steps back onto the opening quote, so the result keeps both quotes: "value:
    // '2024-13-01' for" gives '2024-13-01'. The closing quote is sought from begin + 1, or the
    // opening one would be found again.
    const qsizetype begin = at + value.size() - 1;
    const qsizetype end = message.indexOf(QLatin1Char('\''), begin + 1);
    return end < 0 ? QString() : message.mid(begin, end - begin + 1);
}

// "'X' alanına girilen …" when the column is known, "Girilen …" otherwise.
QString aboutColumn(const QString &column, const QString &rest)
{
    // Both forms continue a sentence, so rest has to start in lower case and bring its own full
    // stop.
    return column.isEmpty() ? QStringLiteral("Girilen ") + rest : column + QStringLiteral(" alanına girilen ") + rest;
}

} // namespace

QString nullColumnFromMessage(const QString &message)
{
    // "Column 'X' cannot be null": the quoted name starts at the eighth character; the length leaves
    // one trailing blank, which the trim removes.
    if (!message.contains(QLatin1String("cannot be null")))
        return message;
    // "Column 'X' cannot be null" has 25 characters, so mid(7, 4) takes 'X' and one blank. The
    // fixed offsets fit only a message without surrounding blanks, which is why
    // translateServerError trims first.
    return message.mid(7, message.size() - 21).trimmed();
}

// Both output pointers are written without a test and must not be null. "Duplicate entry 'A-B' for
// key 'PRIMARY'" gives the key 'PRIMARY' and the value 'A/B'. Without "for key" the key is empty
// and the value runs to the end of the message.
void duplicateEntryFromMessage(const QString &message, QString *key, QString *value)
{
    const QLatin1String forKey("for key");
    const QLatin1String duplicate("Duplicate entry");
    const qsizetype p = message.indexOf(forKey);
    const qsizetype q = message.indexOf(duplicate);

    *key = p >= 0 ? message.mid(p + 8).trimmed() : QString();
    // Without "Duplicate entry" the value starts at the beginning of the message. The qMax below
    // covers a "for key" that stands before the value's start: a negative length could make mid
    // return the whole remainder instead of nothing.
    const qsizetype valueStart = q >= 0 ? q + duplicate.size() : 0;
    const qsizetype valueEnd = p >= 0 ? p : message.size();
    QString v = message.mid(valueStart, qMax<qsizetype>(0, valueEnd - valueStart)).trimmed();

    // Keys over several columns come joined by "-": show them joined by "/", and drop what follows a
    // dash that ends a part (a quote or another dash right after it).
    for (qsizetype i = v.indexOf(QLatin1Char('-')); i >= 0; i = v.indexOf(QLatin1Char('-'))) {
        // Overwriting the dash is also what ends the loop, since each search starts again from the
        // front.
        v[i] = QLatin1Char('/');
        // In 'A-' the dash is at index 2 and a quote follows, so the text is cut to 'A and the
        // closing quote is put back after the loop. 'A--B' is shortened to 'A' in the same way.
        if (i + 1 < v.size() && (v[i + 1] == QLatin1Char('\'') || v[i + 1] == QLatin1Char('-'))) {
            v.truncate(i);
        }
    }
    if (!v.endsWith(QLatin1Char('\'')))
        v += QLatin1Char('\'');
    *value = v;
}

// The number alone selects the case; the message is only a source of details. lastNumber stays 0
// except for 1048, 1062 and 1205, and lastText holds the trimmed server message unless a case
// replaces it.
ErrorTranslation translateServerError(int number, const QString &serverMessage)
{
    ErrorTranslation t;
    const QString message = serverMessage.trimmed();
    t.lastNumber = 0;
    t.lastText = message;

    switch (number) {
    case 1044:
        t.shown = QStringLiteral("Kullanıcının erişim hakkı yok.");
        break;
    case 1045:
        t.shown = QStringLiteral("'Kullanıcı Adı' ya da 'Parola' hatalı girildi! \rya da kullanıcının giriş izni yok.");
        break;
    case 1048:
        t.lastNumber = 1048;
        // If the message is worded differently the parser returns it whole, and the shown text
        // then begins with the full server message.
        t.lastText = nullColumnFromMessage(message);
        t.shown = t.lastText + QStringLiteral(" alanı boş olamaz");
        break;
    case 1049:
        t.shown = QStringLiteral("'MySQL' sunucusu üzerinde veri tabanı bulunamadı.");
        break;
    case 1053:
    case 1077:
        // The session reconnects at the next statement (see connection_recovery.cpp); the program,
        // and whatever the user had on screen, stays.
        t.shown = QStringLiteral("MySQL sunucusu kapatılıyor. Bu nedenle bağlantınız sonlandırılmıştır.");
        break;
    case 1054:
        t.shown = QStringLiteral("Bilinmeyen kolon adı. ") + message;
        break;
    case 1062: {
        QString key, value;
        duplicateEntryFromMessage(message, &key, &value);
        t.lastNumber = 1062;
        t.lastText = value;
        t.lastKey = key;
        t.shown = QStringLiteral("Benzersiz veri kabul eden alana aynı veri tekrar kaydedilemez!\r\nMükerrer değer ")
            + key + QStringLiteral(" = ") + value;
        break;
    }
    case 1064:
        t.shown = QStringLiteral("Çalıştırılmak istenen SQL kodunda hata var, lütfen .log dosyasından kontrol ediniz.");
        break;
    case 1109:
        t.shown = QStringLiteral("Bilinmeyen tablo adı, lütfen .log dosyasından kontrol ediniz.");
        break;
    case 1146:
        t.shown = QStringLiteral("Gerçekleştirilmek istenen işlem için tablo bulunamadı. ") + message;
        break;
    case 1205:
        // Only the number is handed on here; lastText keeps the server's message.
        t.lastNumber = 1205;
        t.shown = QStringLiteral("Kaydı kullanan başka bir kullanıcı var. Daha sonra tekrar deneyiniz.");
        break;
    case 1213:
        t.shown = QStringLiteral("Kayıt aynı anda başka bir kullanıcı tarafından da değiştirildiği için işlem "
                                 "tamamlanamadı ve geri alındı. Lütfen işlemi tekrar deneyiniz.");
        break;
    case 1264:
        // "Out of range value for column 'X' at row 1" yields a text starting "'X' alanına girilen
        // sayı"; with no column named it starts "Girilen sayı".
        t.shown = aboutColumn(columnOfMessage(message),
                              QStringLiteral("sayı izin verilen aralığın dışında. Lütfen değeri kontrol ediniz."));
        break;
    case 1265:
        t.shown = aboutColumn(columnOfMessage(message),
                              QStringLiteral("değer bu alana uygun değil. Lütfen değeri kontrol ediniz."));
        break;
    case 1267:
        t.shown = QStringLiteral("Aranan ya da karşılaştırılan metinde veri tabanının tanımadığı bir karakter var "
                                 "(örneğin € işareti ya da emoji). Bu karakteri çıkarıp tekrar deneyiniz.");
        break;
    case 1292: {
        // The value is optional: when it is found the text reads "geçersiz: '2024-13-01'.",
        // otherwise the colon is left out with it.
        const QString value = valueOfMessage(message);
        t.shown = aboutColumn(columnOfMessage(message),
                              QStringLiteral("tarih, saat ya da sayı değeri geçersiz")
                                  + (value.isEmpty() ? QString() : QStringLiteral(": ") + value)
                                  + QStringLiteral(". Lütfen değeri kontrol ediniz."));
        break;
    }
    case 1305:
        t.shown = QStringLiteral("Çalıştırılmak istenen procedure veri tabanında yok.");
        break;
    case 1366:
        t.shown = aboutColumn(columnOfMessage(message),
                              QStringLiteral("metinde veri tabanının saklayamadığı bir karakter var (örneğin € "
                                             "işareti ya da emoji). Bu karakteri çıkarıp tekrar deneyiniz."));
        break;
    case 1406:
        t.shown = aboutColumn(columnOfMessage(message),
                              QStringLiteral("değer çok uzun. Lütfen daha kısa bir değer giriniz."));
        break;
    case 1451:
        t.shown = QStringLiteral("Hareket gören kart silinemez.");
        break;
    case 1452:
        t.shown = QStringLiteral("İşlem yapılmak istenen kayıt güncellenemedi. Kayıt silinmiş olabilir.");
        break;
    case 2003:
        t.shown = connectionImpossibleText();
        // The one case that asks the program to end; a connection lost during a query (2006, 2013)
        // leaves the flag false.
        t.programEnds = true;
        break;
    case 2006:
    case 2013:
        t.shown = lostConnectionText(number);
        break;
    // The data layer's own numbers 90001 to 90003 also land here, so their ready Turkish text
    // passes through.
    default:
        t.shown = message;
        break;
    }
    return t;
}

QString serverAwayText(const QString &reason)
{
    return QStringLiteral("Veri tabanı sunucusuna şu anda ulaşılamıyor; sunucu yeniden başlatılıyor ya da ağ bağlantısı "
                          "kesilmiş olabilir. Ekrandaki bilgiler korunuyor.\r\n(%1)\r\nBağlantı yeniden denensin mi?")
        .arg(reason.trimmed());
}

QString openErrorText(int number, const QString &serverMessage)
{
    const QString message = serverMessage.trimmed();
    QString shown;
    switch (number) {
    case 1044:
    case 1045:
    case 1049:
    case 2003:
        // Only the text is taken over: the programEnds flag set for 2003 does not reach the caller
        // of this function.
        shown = translateServerError(number, message).shown;
        break;
    // translateServerError has no case for 2002 and 2005 and would return the bare server message,
    // so they get their text here.
    case 2002: // no server on the local socket
    case 2005: // unknown host name
        shown = connectionImpossibleText();
        break;
    // Returning at once keeps an unlisted message from being repeated in the parentheses added
    // below. Those are also left out when the message is empty.
    default:
        return message;
    }
    // The server's own words name the host, user or database that failed.
    return message.isEmpty() || number == 0 ? shown : shown + QStringLiteral(" (") + message + QLatin1Char(')');
}

} // namespace zelvio::datastore
