#include "datastore/error_translator.h"

namespace zelvio::datastore {

namespace {

QString lostConnectionText(int number)
{
    return QStringLiteral("Sorgu sırasında MySQL sunucusu ile bağlantı kesildi. (%1)\r\nBunun nedeni;\r\n"
                          "a) Ağ bağlantınızda kesinti yaşamış olabilirsiniz.\r\n"
                          "b) Başka bir bilgisayardan kullanıcı adınız ile giriş yapılmış olabilir.\r\n"
                          "c) Sistem yöneticiniz tarafından oturumunuz sonlandırılmış olabilir.")
        .arg(number);
}

} // namespace

QString nullColumnFromMessage(const QString &message)
{
    // "Column 'X' cannot be null": the quoted name starts at the eighth character; the length leaves
    // one trailing blank, which the trim removes.
    if (!message.contains(QLatin1String("cannot be null")))
        return message;
    return message.mid(7, message.size() - 21).trimmed();
}

void duplicateEntryFromMessage(const QString &message, QString *key, QString *value)
{
    const QLatin1String forKey("for key");
    const QLatin1String duplicate("Duplicate entry");
    const qsizetype p = message.indexOf(forKey);
    const qsizetype q = message.indexOf(duplicate);

    *key = p >= 0 ? message.mid(p + 8).trimmed() : QString();
    const qsizetype valueStart = q >= 0 ? q + duplicate.size() : 0;
    const qsizetype valueEnd = p >= 0 ? p : message.size();
    QString v = message.mid(valueStart, qMax<qsizetype>(0, valueEnd - valueStart)).trimmed();

    // Keys over several columns come joined by "-": show them joined by "/", and drop what follows a
    // dash that ends a part (a quote or another dash right after it).
    for (qsizetype i = v.indexOf(QLatin1Char('-')); i >= 0; i = v.indexOf(QLatin1Char('-'))) {
        v[i] = QLatin1Char('/');
        if (i + 1 < v.size() && (v[i + 1] == QLatin1Char('\'') || v[i + 1] == QLatin1Char('-'))) {
            v.truncate(i);
        }
    }
    if (!v.endsWith(QLatin1Char('\'')))
        v += QLatin1Char('\'');
    *value = v;
}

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
        t.lastText = nullColumnFromMessage(message);
        t.shown = t.lastText + QStringLiteral(" alanı boş olamaz");
        break;
    case 1049:
        t.shown = QStringLiteral("'MySQL' sunucusu üzerinde veri tabanı bulunamadı.");
        break;
    case 1053:
    case 1077:
        t.shown = QStringLiteral("MySQL sunucusu kapatılıyor. Bu nedenle bağlantınız sonlandırılmıştır.");
        t.programEnds = true;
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
        t.lastNumber = 1205;
        t.shown = QStringLiteral("Kaydı kullanan başka bir kullanıcı var. Daha sonra tekrar deneyiniz.");
        break;
    case 1305:
        t.shown = QStringLiteral("Çalıştırılmak istenen procedure veri tabanında yok.");
        break;
    case 1451:
        t.shown = QStringLiteral("Hareket gören kart silinemez.");
        break;
    case 1452:
        t.shown = QStringLiteral("İşlem yapılmak istenen kayıt güncellenemedi. Kayıt silinmiş olabilir.");
        break;
    case 2003:
        t.shown = QStringLiteral("MySQL sunucusu ile bağlantı kurulamıyor. Ağ ayarları ve veri tabanı servisini kontrol edin.");
        t.programEnds = true;
        break;
    case 2006:
    case 2013:
        t.shown = lostConnectionText(number);
        t.programEnds = true;
        break;
    default:
        t.shown = message;
        break;
    }
    return t;
}

} // namespace zelvio::datastore
