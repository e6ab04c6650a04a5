#pragma once

#include "datastore/bulk_insert.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class QIODevice;

namespace zelvio::datastore {

// The backup file: UTF-8 text, one record per line, fields separated by tabs.
//
//   ZELVIO-YEDEK  1                         format and version
//   veritabani    Kavrena                   the database it was taken from
//   tarih         2024-05-01T21:30:00       when
//   tablo         urunler  URUN_ID  …       a table and its columns; its rows follow
//   s             1  869…  …                one row; \N is NULL, \t \n \r \\ escape, \x… is binary
//   tetik         name  AFTER  INSERT  islem  body
//   son           rows  sha256              total rows and the digest of every line before this one
//
// A file without its last line, or whose digest does not match, is refused before anything is
// restored from it. Lines ending in CR LF (a copy made through a text-mode transfer) read the same.
struct BackupTrigger {
    QString name, timing, event, table, body;
};

struct BackupTable {
    QString name;
    QStringList columns;
    qint64 rows = 0;
};

class BackupWriter {
public:
    explicit BackupWriter(QIODevice &out);
    void header(const QString &database, const QDateTime &when);
    void table(const QString &name, const QStringList &columns);
    // One row as the server sent it: `values[i]` null for NULL; `binary[i]` for columns of bytes.
    void row(const char *const *values, const unsigned long *lengths, const std::vector<bool> &binary);
    void trigger(const BackupTrigger &t);
    // Writes the last line. False when the device refused data.
    bool finish();
    qint64 rows() const { return m_rows; }

private:
    void line(const QByteArray &text);
    bool flush();

    QIODevice &m_out;
    QByteArray m_buffer;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_rows = 0;
    bool m_failed = false;
};

// What a verified backup file holds, without its rows.
struct BackupContents {
    QString database;
    QDateTime taken;
    std::vector<BackupTable> tables;
    std::vector<BackupTrigger> triggers;
    qint64 rows = 0;
};

class BackupReader {
public:
    explicit BackupReader(QIODevice &in);
    // Reads the whole file once: format, last line and digest. False with `why` (Turkish) otherwise.
    bool verify(BackupContents *contents, QString *why);

    // After verify: rewinds and walks the records. `table` changes when a table starts; `values` are
    // the row's values as bytes, valid until the next call.
    enum class Record { Table, Row, Other, End };
    bool rewind();
    Record next(QString *table, QStringList *columns, std::vector<RawValue> *values);

private:
    struct Span {
        RawValue::Kind kind;
        qsizetype start, size;
    };
    QIODevice &m_in;
    QByteArray m_line;
    QByteArray m_row;
    std::vector<Span> m_spans;
};

} // namespace zelvio::datastore
