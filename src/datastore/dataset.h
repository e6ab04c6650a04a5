#pragma once

#include "datastore/connection.h"

#include <QObject>
#include <functional>
#include <optional>

namespace zelvio::datastore {

// A query with a current row that windows browse and edit: open, move, append / edit / post / cancel /
// delete. Rows are read whole into memory (the program's lists are shop-sized). Editing statements
// are either derived from a table and its key (computed columns are left out) or given as texts in
// which ":FIELD" is the row's new value and ":OLD_FIELD" its value before the edit. After a post the
// saved row is read back through the dataset's own select, so computed columns and server defaults
// show what the database holds.
//
// Several tills edit one database, so an edit must not undo what another till wrote since the row
// was read. A derived update writes only the columns the user changed, and only while each of them
// still holds the value it was read with; an update or delete that finds no row (changed or deleted
// elsewhere; hand-written texts included) writes nothing, drops the edit, refreshes the dataset and
// reports rowChangedError through the connection's error handler like any database error. An insert
// writes every column it has.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };

    Dataset(Connection &connection, const QString &name, const QString &sql = {}, QObject *parent = nullptr);

    QString name() const { return objectName(); }
    Connection &connection() const { return m_c; }

    QString sql() const { return m_sql; }
    void setSql(const QString &sql); // closes the dataset
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }

    // Editing statements.
    void setTable(const QString &table, const QStringList &keyFields, const QStringList &excludedColumns = {});
    void setInsertSql(const QString &sql) { m_insertSql = sql; }
    void setUpdateSql(const QString &sql) { m_updateSql = sql; }
    void setDeleteSql(const QString &sql) { m_deleteSql = sql; }
    QString table() const { return m_table; }
    QStringList keyFields() const { return m_keys; }

    void open();
    void close();
    // Reads the select again and keeps the current row (by key when there is one).
    void refresh();
    // Runs the select text as a statement without rows (the query used as a command).
    ExecResult execSql();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Insert || m_state == State::Edit; }

    const std::vector<FieldInfo> &fields() const { return m_rs.fields; }
    int fieldIndex(const QString &name) const { return m_rs.fieldIndex(name); }
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    int recordCount() const { return int(m_rs.rows.size()); }
    bool isEmpty() const { return m_rs.rows.empty(); }
    int recNo() const { return m_cur; } // 0-based; -1 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int row);
    bool locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

    // The current row's value (the edit buffer while inserting or editing). Unknown field: UsageError.
    QVariant value(const QString &field) const;
    QVariant value(int row, int column) const;
    void setValue(const QString &field, const QVariant &value);
    QVariant oldValue(const QString &field) const;
    const Row *currentRow() const;

    void append();
    void edit();
    void post();
    void cancel();
    void remove();

    // Run before a row is saved, in order; a hook may throw to stop the post.
    std::vector<std::function<void(Dataset &)>> beforePost;

Q_SIGNALS:
    void rowsReset();           // opened, closed, refreshed
    void rowChanged(int row);   // a posted row
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged();

private:
    Params rowParams(const Row &values, const Row &old) const;
    QString derivedInsert(const Row &values) const;
    QStringList changedColumns() const;
    QString derivedUpdate(const QStringList &changed) const;
    void expectOneRow(const ExecResult &result, const char *what);
    QString derivedDelete() const;
    QStringList tableColumns() const;
    void readBack(int row, quint64 insertId);
    void setCurrent(int row);
    void requireOpen(const char *what) const;
    void setState(State s);

    Connection &m_c;
    QString m_sql;
    Params m_params;
    QString m_table;
    QStringList m_keys;
    QStringList m_excluded;
    QString m_insertSql, m_updateSql, m_deleteSql;

    ResultSet m_rs;
    State m_state = State::Inactive;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    Row m_buffer; // the row being inserted or edited
    Row m_old;    // its values before the edit
};

} // namespace zelvio::datastore
