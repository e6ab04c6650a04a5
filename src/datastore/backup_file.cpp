/*
 * Turns a database's tables, rows and triggers into tab-separated lines and reads them back.
 * BackupWriter passes each line but the last through line(), which feeds a running SHA-256 and the
 * output buffer together; finish() then closes the file with the row count and digest.
 * BackupReader works in two passes: verify() checks structure, escapes, count and digest, and
 * after rewind() next() hands out tables and rows, relying on the field counts verify() has
 * checked. Escaping keeps raw tabs and line feeds out of values, so both passes can split at them.
 */
#include "datastore/backup_file.h"

#include <QIODevice>

namespace zelvio::datastore {

namespace {

const QByteArray kMagic = QByteArrayLiteral("ZELVIO-YEDEK");
// verify() wants this exact text in the second field of the first line, so a new value here makes
// it refuse files written with the old one.
const QByteArray kVersion = QByteArrayLiteral("1");
// 1,048,576 bytes: the buffer grows to this plus at most one line before it is written out.
constexpr qsizetype kFlushBytes = 1 << 20;

// Going byte by byte is right for UTF-8, whose multi-byte characters have no byte below 0x80.
// Doubling the backslash also keeps text apart from the markers: a text that reads \N is stored as
// \\N, so it does not come back as NULL.
QByteArray escaped(const char *data, unsigned long length)
{
    QByteArray out;
    out.reserve(qsizetype(length) + 8);
    for (unsigned long i = 0; i < length; ++i) {
        const char c = data[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray escaped(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return escaped(utf8.constData(), (unsigned long)utf8.size());
}

// The inverse of escaped(), appended to `out`; false for a malformed escape.
bool appendUnescaped(QByteArrayView field, QByteArray *out)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype slash = field.indexOf('\\', from);
        if (slash < 0) {
            out->append(field.sliced(from));
            return true;
        }
        out->append(field.sliced(from, slash - from));
        // A backslash at the very end has no letter to say what it stands for.
        if (slash + 1 >= field.size())
            return false;
        switch (field[slash + 1]) {
        case '\\':
            *out += '\\';
            break;
        case 't':
            *out += '\t';
            break;
        case 'n':
            *out += '\n';
            break;
        case 'r':
            *out += '\r';
            break;
        default:
            return false;
        }
        // Skips both characters of the escape. In \\t the second backslash is thus used up with
        // the first, and the t after it stays a plain letter.
        from = slash + 2;
    }
}

bool unescaped(const QByteArray &field, QByteArray *out)
{
    out->clear();
    out->reserve(field.size());
    return appendUnescaped(field, out);
}

// One value of a row line: its bytes appended to `out`, its kind in `kind`. False when malformed.
bool decodeField(QByteArrayView field, QByteArray *out, RawValue::Kind *kind)
{
    // Tested on the whole field and before unescaping, because N is no escape that
    // appendUnescaped() accepts.
    if (field.size() == 2 && field[0] == '\\' && field[1] == 'N') {
        *kind = RawValue::Kind::Null;
        return true;
    }
    // Text cannot begin this way, since its own backslash would be doubled. Bytes 00 FF are stored
    // as \x00ff; an empty binary value is \x alone and stays distinct from NULL.
    if (field.startsWith("\\x")) {
        *kind = RawValue::Kind::Bytes;
        const QByteArray hex = field.sliced(2).toByteArray();
        const QByteArray bytes = QByteArray::fromHex(hex);
        out->append(bytes);
        // fromHex() skips characters that are not hex digits instead of failing, so converting
        // back is the check: a lone 1 decodes to 01 and is refused. Upper-case digits pass.
        return bytes.toHex() == hex.toLower();
    }
    *kind = RawValue::Kind::Text;
    return appendUnescaped(field, out);
}

QString text(const QByteArray &field)
{
    QByteArray bytes;
    unescaped(field, &bytes);
    return QString::fromUtf8(bytes);
}

} // namespace

BackupWriter::BackupWriter(QIODevice &out) : m_out(out) {}

void BackupWriter::line(const QByteArray &text)
{
    // The digest covers the text and a bare line feed, and verify() hashes the same two pieces.
    // `text` must not contain a raw line feed, or the reader would see two lines.
    m_hash.addData(text);
    m_hash.addData(QByteArrayView("\n"));
    m_buffer += text;
    m_buffer += '\n';
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

bool BackupWriter::flush()
{
    // A short write counts as a failure, and m_failed is never reset, so a failure in the middle
    // of the file still reaches the caller through finish(). The buffer is emptied even then,
    // which keeps memory bounded.
    if (!m_buffer.isEmpty() && m_out.write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
    return !m_failed;
}

// Must come first: verify() refuses a file that does not open with the format line.
void BackupWriter::header(const QString &database, const QDateTime &when)
{
    line(kMagic + '\t' + kVersion);
    line("veritabani\t" + escaped(database));
    line("tarih\t" + when.toString(Qt::ISODate).toUtf8());
}

// `columns` must not be empty, as verify() accepts a table line only with a name and at least one
// column.
void BackupWriter::table(const QString &name, const QStringList &columns)
{
    QByteArray l = "tablo\t" + escaped(name);
    for (const QString &c : columns)
        l += '\t' + escaped(c);
    line(l);
}

// The size of `binary` sets how many values are read, and it must equal the column count of the
// table line written last. NULL, the byte 0A and the text a give the fields s, \N, \x0a and a.
void BackupWriter::row(const char *const *values, const unsigned long *lengths, const std::vector<bool> &binary)
{
    QByteArray l("s");
    for (size_t i = 0; i < binary.size(); ++i) {
        l += '\t';
        // A null pointer is NULL and its length is not looked at; an empty string has a pointer
        // and gives an empty field.
        if (!values[i])
            l += "\\N";
        else if (binary[i])
            l += "\\x" + QByteArray::fromRawData(values[i], qsizetype(lengths[i])).toHex();
        else
            l += escaped(values[i], lengths[i]);
    }
    line(l);
    ++m_rows;
}

// Escaping puts a body of several lines on one line, so the record has exactly the six fields
// verify() expects.
void BackupWriter::trigger(const BackupTrigger &t)
{
    line("tetik\t" + escaped(t.name) + '\t' + escaped(t.timing) + '\t' + escaped(t.event) + '\t' + escaped(t.table)
         + '\t' + escaped(t.body));
}

bool BackupWriter::finish()
{
    // The last line goes straight into the buffer, not through line(), because the digest cannot
    // cover itself. Nothing may be written afterwards: verify() refuses lines that follow it.
    const QByteArray digest = m_hash.result().toHex();
    m_buffer += "son\t" + QByteArray::number(m_rows) + '\t' + digest + '\n';
    return flush();
}

BackupReader::BackupReader(QIODevice &in) : m_in(in) {}

// Needs a device that can seek; a sequential one makes this false.
bool BackupReader::rewind() { return m_in.seek(0); }

namespace {

// A line without its end. A copy that went through a Windows editor or a text-mode transfer ends
// its lines with CR LF; the writer escapes every carriage return inside a value, so a CR before the
// line feed can only be such a line end, and the file reads (and its digest matches) as written.
void chopLineEnd(QByteArray &line)
{
    // The line feed goes first, since only then is a carriage return before it at the end.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
}

} // namespace

// Reads line by line, so a large file is not held in memory; row values are decoded only to check
// them. `contents` fills up along the way and may be partial when the result is false.
bool BackupReader::verify(BackupContents *contents, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!rewind())
        return refuse(QStringLiteral("Yedek dosyası okunamadı."));
    *contents = BackupContents();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool first = true, ended = false;
    qint64 rows = 0;
    BackupTable *current = nullptr;
    while (!m_in.atEnd()) {
        QByteArray l = m_in.readLine();
        // Catches a file cut inside a line, even when only the final line feed is lost.
        if (!l.endsWith('\n'))
            return refuse(QStringLiteral("Yedek dosyası eksik: son satırı yarım kalmış."));
        chopLineEnd(l);
        if (ended)
            return refuse(QStringLiteral("Yedek dosyasının sonunda fazladan satır var."));
        const QList<QByteArray> f = l.split('\t');
        if (first) {
            if (f.size() != 2 || f[0] != kMagic)
                return refuse(QStringLiteral("Bu dosya bir Zelvio yedeği değil."));
            if (f[1] != kVersion)
                return refuse(QStringLiteral("Yedek dosyası bu sürümün tanımadığı bir biçimde (%1).").arg(QString::fromUtf8(f[1])));
            first = false;
        } else if (f[0] == "son") {
            // The digest is compared before this line could be added, and the `continue` below
            // keeps it out, matching what finish() hashed.
            if (f.size() != 3 || f[1].toLongLong() != rows || f[2] != hash.result().toHex())
                return refuse(QStringLiteral("Yedek dosyası bozuk: içeriği yazıldığı gibi değil."));
            ended = true;
            continue;
        } else if (f[0] == "veritabani" && f.size() == 2) {
            contents->database = text(f[1]);
        } else if (f[0] == "tarih" && f.size() == 2) {
            contents->taken = QDateTime::fromString(QString::fromLatin1(f[1]), Qt::ISODate);
        } else if (f[0] == "tablo" && f.size() >= 3) {
            BackupTable t;
            t.name = text(f[1]);
            for (qsizetype i = 2; i < f.size(); ++i)
                t.columns << text(f[i]);
            contents->tables.push_back(t);
            // Taken anew after each push_back, which may move the tables and leave the old pointer
            // dangling.
            current = &contents->tables.back();
        } else if (f[0] == "s") {
            // The leading s is not a value: a table of three columns needs four fields. A row
            // before the first table line is refused too.
            if (!current || f.size() - 1 != current->columns.size())
                return refuse(QStringLiteral("Yedek dosyası bozuk: bir satırın alanları tablosuna uymuyor."));
            QByteArray scratch;
            RawValue::Kind kind;
            for (qsizetype i = 1; i < f.size(); ++i) {
                scratch.resize(0);
                if (!decodeField(f[i], &scratch, &kind))
                    return refuse(QStringLiteral("Yedek dosyası bozuk: okunamayan bir değer var."));
            }
            ++current->rows;
            ++rows;
        } else if (f[0] == "tetik" && f.size() == 6) {
            contents->triggers.push_back({text(f[1]), text(f[2]), text(f[3]), text(f[4]), text(f[5])});
        } else {
            return refuse(QStringLiteral("Yedek dosyası bozuk: tanınmayan satır."));
        }
        // Hashes the line without its end plus a bare line feed, so a CR LF copy gives the
        // writer's digest.
        hash.addData(l);
        hash.addData(QByteArrayView("\n"));
    }
    // Still true only when the loop read no line at all.
    if (first)
        return refuse(QStringLiteral("Yedek dosyası boş."));
    if (!ended)
        return refuse(QStringLiteral("Yedek dosyası eksik: yedekleme tamamlanmadan kesilmiş."));
    contents->rows = rows;
    return true;
}

// Header and trigger lines match no case and are passed over; their data comes from verify().
// `table` and `columns` are set on a Table record and left alone by the rows after it.
BackupReader::Record BackupReader::next(QString *table, QStringList *columns, std::vector<RawValue> *values)
{
    while (!m_in.atEnd()) {
        m_line = m_in.readLine();
        chopLineEnd(m_line);
        if (m_line.startsWith("s\t")) {
            // The values are decoded one after the other into one buffer; the views are made once
            // it has stopped growing.
            m_row.resize(0);
            m_spans.clear();
            // Starts behind the s and its tab. For the values 1 and ab the fields lie at 2 to 3
            // and 4 to 6 of the line, and the spans become start 0, size 1 and start 1, size 2.
            qsizetype from = 2;
            for (;;) {
                const qsizetype tab = m_line.indexOf('\t', from);
                const qsizetype end = tab < 0 ? m_line.size() : tab;
                const qsizetype start = m_row.size();
                RawValue::Kind kind;
                if (!decodeField(QByteArrayView(m_line).sliced(from, end - from), &m_row, &kind))
                    return Record::Other; // verify() accepted the line; cannot happen with an intact file
                // Offsets, not pointers, because m_row may move as it grows.
                m_spans.push_back({kind, start, m_row.size() - start});
                if (tab < 0)
                    break;
                from = tab + 1;
            }
            values->resize(m_spans.size());
            for (size_t i = 0; i < m_spans.size(); ++i)
                (*values)[i] = {m_spans[i].kind, QByteArrayView(m_row).sliced(m_spans[i].start, m_spans[i].size)};
            return Record::Row;
        }
        const QList<QByteArray> f = m_line.split('\t');
        if (f[0] == "tablo") {
            *table = text(f[1]);
            columns->clear();
            for (qsizetype i = 2; i < f.size(); ++i)
                *columns << text(f[i]);
            return Record::Table;
        }
        if (f[0] == "son")
            return Record::End;
    }
    return Record::End;
}

} // namespace zelvio::datastore
