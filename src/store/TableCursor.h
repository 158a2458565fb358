#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>

// A database error (a post that failed, a record that is gone, an operation
// the cursor's state does not allow). Handlers let it propagate: the
// application shows it in the standard error box and the program goes on.
class DatabaseError final : public std::exception
{
public:
    explicit DatabaseError(QString message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A cursor over one table: a snapshot of its records in table order (the
// order of creation), re-read on open and refresh. Records this cursor posts
// are in the snapshot at once; other writers' changes appear after a refresh.
// Every post is its own committed transaction: when post() returns, the record
// is on disk.
class TableCursor final
{
public:
    enum class State { Browse, Edit, Insert };

    // connection: a QSqlDatabase connection name; table: one of the program's
    // fixed table names (never text from outside).
    TableCursor(QString connection, QString table);

    const QString &tableName() const { return m_table; }

    void open();
    void close();
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // Re-reads the snapshot and stays on the same record when it still exists.
    void refresh();

    void first();
    void next();
    void prior();
    void last();
    // Past the last record (also on an empty table): there is no current record.
    bool eof() const;
    // Before the first record, after prior() on the first one.
    bool bof() const { return m_bof; }
    int recordCount() const;
    // 1-based number of the current record; 0 when there is none.
    int recNo() const;
    bool isEmpty() const { return recordCount() == 0; }
    bool hasCurrent() const;
    // The stored key of the current record (RecId); -1 when there is none.
    qint64 currentRecordId() const;

    // A new, empty record that becomes current; written by post().
    void append();
    void edit();
    void post();
    void cancel();
    void deleteCurrent();
    State state() const { return m_state; }

    // The field as text: numbers in decimal. A field without value, or no
    // current record, throws ConversionError.
    QString fieldAsText(const QString &field) const;
    int fieldAsInt(const QString &field) const;
    bool fieldIsNull(const QString &field) const;
    // Needs edit or append state. Into a whole-number field only decimal text
    // goes (the empty text clears it); anything else throws ConversionError.
    void setField(const QString &field, const QString &text);
    void setField(const QString &field, int value);
    void clearField(const QString &field);

    // The table's fields, as the table has them (later versions may add some).
    const QStringList &fieldNames() const { return m_fields; }
    // Index of a field (names match regardless of case), or -1.
    int fieldIndex(const QString &field) const;
    // Raw value for views: row 0-based in the snapshot.
    QVariant value(int row, int column) const;

    // One view may follow the cursor: called with true when the snapshot
    // changed (open, close, refresh, post, delete), false when only the
    // current record moved.
    void setListener(std::function<void(bool snapshotChanged)> listener) { m_listener = std::move(listener); }

private:
    struct Row
    {
        qint64 id = 0;
        QList<QVariant> values;
    };

    void requireActive() const;
    int requireField(const QString &field) const;
    void loadColumns();
    void loadRows();
    const QList<QVariant> &currentValues() const;
    void notify(bool snapshotChanged) const;

    QString m_connection;
    QString m_table;
    bool m_active = false;
    QStringList m_fields;
    QList<bool> m_integerField;
    QList<Row> m_rows;
    qsizetype m_pos = 0; // == m_rows.size() when past the end
    bool m_bof = false;
    State m_state = State::Browse;
    QList<QVariant> m_buffer;
    QList<bool> m_changed;
    std::function<void(bool)> m_listener;
};
