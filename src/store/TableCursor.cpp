/*
 * Keeps an in-memory snapshot of every row of one SQLite table, ordered by rowid, together with a
 * position, a Browse, Edit or Insert state, and a buffer of pending values. open reads the columns
 * and then the rows. Moves shift m_pos over the snapshot, and each move first posts any pending
 * edit. edit and append fill the buffer, setField marks changed fields, and post writes only those
 * fields in one transaction, then updates the snapshot without rereading it. A position equal to
 * the row count means past the end. The listener hears notify(true) when rows may differ and
 * notify(false) for a move only.
 */
#include "store/TableCursor.h"

#include "base/Convert.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// The hidden record key: it keeps table order and is never reused, so a stale
// snapshot can never write into a record created after it was read.
const QString KeyColumn = QStringLiteral("RecId");

// Names cannot be bound as parameters, so they are quoted with inner quotes doubled: a"b becomes
// "a""b".
QString quoted(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString errorText(const QSqlQuery &q)
{
    return q.lastError().text();
}
} // namespace

// A UTF-8 copy is kept beside the message, so a byte form lives as long as the error does.
DatabaseError::DatabaseError(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

TableCursor::TableCursor(QString connection, QString table)
    : m_connection(std::move(connection)), m_table(std::move(table))
{
}

void TableCursor::open()
{
    // m_active is set only after both loads succeed, so a failed open leaves the cursor closed.
    // Columns are loaded first because loadRows selects m_fields.
    if (m_active)
        return;
    loadColumns();
    loadRows();
    m_active = true;
    m_state = State::Browse;
    m_pos = 0;
    m_bof = true;
    notify(true);
}

void TableCursor::close()
{
    const bool wasActive = m_active;
    m_rows.clear();
    m_state = State::Browse;
    m_active = false;
    m_pos = 0;
    // Closing a closed cursor is silent.
    if (wasActive)
        notify(true);
}

void TableCursor::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

void TableCursor::refresh()
{
    requireActive();
    // A pending edit is written first; if the write throws, the snapshot is left as it was.
    if (m_state != State::Browse)
        post();
    const qint64 id = hasCurrent() ? m_rows.at(m_pos).id : -1;
    const qsizetype oldPos = m_pos;
    // Keeps the same record current by its rowid. If that record is gone, the old position is
    // clamped: at position 5 of 6, a reload that gives 5 rows leaves m_pos at min(5, 5) = 5, which
    // is past the end.
    loadRows();
    m_pos = std::min(oldPos, m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).id == id) {
            m_pos = i;
            break;
        }
    }
    notify(true);
}

void TableCursor::first()
{
    requireActive();
    if (m_state != State::Browse)
        post();
    m_pos = 0;
    m_bof = true;
    notify(false);
}

void TableCursor::next()
{
    requireActive();
    if (m_state != State::Browse)
        post();
    // Stops at the past-end position and does not wrap.
    if (m_pos < m_rows.size())
        ++m_pos;
    m_bof = false;
    notify(false);
}

void TableCursor::prior()
{
    requireActive();
    if (m_state != State::Browse)
        post();
    // At the first row, prior marks the start instead of moving.
    if (m_pos > 0)
        --m_pos;
    else
        m_bof = true;
    notify(false);
}

void TableCursor::last()
{
    requireActive();
    if (m_state != State::Browse)
        post();
    // An empty table gives position 0 with bof set.
    m_pos = m_rows.isEmpty() ? 0 : m_rows.size() - 1;
    m_bof = m_rows.isEmpty();
    notify(false);
}

bool TableCursor::eof() const
{
    // A closed cursor counts as at the end; in Edit or Insert it never does.
    return !m_active || (m_state == State::Browse && m_pos >= m_rows.size());
}

int TableCursor::recordCount() const
{
    return m_active ? int(m_rows.size()) : 0;
}

qint64 TableCursor::currentRecordId() const
{
    return m_active && m_state == State::Browse && m_pos < m_rows.size() ? m_rows.at(m_pos).id : -1;
}

int TableCursor::recNo() const
{
    if (!m_active)
        return 0;
    // The row being inserted is numbered as if appended, since post appends it.
    if (m_state == State::Insert)
        return int(m_rows.size()) + 1;
    return m_pos < m_rows.size() ? int(m_pos) + 1 : 0;
}

bool TableCursor::hasCurrent() const
{
    return m_active && (m_state != State::Browse || m_pos < m_rows.size());
}

void TableCursor::append()
{
    requireActive();
    if (m_state != State::Browse)
        post();
    // The buffer starts as all nulls with nothing marked, so a post without setField inserts
    // default values.
    m_buffer = QList<QVariant>(m_fields.size());
    m_changed = QList<bool>(m_fields.size(), false);
    m_state = State::Insert;
}

void TableCursor::edit()
{
    requireActive();
    // Already in Edit or Insert: the pending buffer is kept unchanged.
    if (m_state != State::Browse)
        return;
    if (m_pos >= m_rows.size())
        throw DatabaseError(QStringLiteral("%1: no current record to edit").arg(m_table));
    m_buffer = m_rows.at(m_pos).values;
    m_changed = QList<bool>(m_fields.size(), false);
    m_state = State::Edit;
}

void TableCursor::post()
{
    requireActive();
    // Only fields marked by setField or clearField are written; untouched columns keep their
    // stored values.
    if (m_state == State::Browse)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QStringList columns;
    QList<QVariant> values;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_changed.at(i)) {
            columns << quoted(m_fields.at(i));
            values << m_buffer.at(i);
        }
    }

    QSqlQuery q(db);
    // BEGIN IMMEDIATE takes the write lock up front, so the insert or update cannot lose a race
    // for it after reading.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw DatabaseError(QStringLiteral("%1: cannot begin a write: %2").arg(m_table, errorText(q)));
    // Rolls back and throws. The state and buffer stay as they were, so the caller may retry post
    // or cancel.
    auto fail = [&](const QString &what, const QSqlQuery &failed) {
        const QString text = QStringLiteral("%1: %2: %3").arg(m_table, what, errorText(failed));
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw DatabaseError(text);
    };

    QSqlQuery w(db);
    qint64 newId = 0;
    if (m_state == State::Insert) {
        QString sql;
        // An insert with no changed field still needs valid SQL, hence DEFAULT VALUES.
        if (columns.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table));
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(m_table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        if (!w.prepare(sql))
            fail(QStringLiteral("cannot prepare the insert"), w);
        for (const QVariant &v : values)
            w.addBindValue(v);
        if (!w.exec())
            fail(QStringLiteral("cannot insert the record"), w);
        // The new rowid becomes the snapshot row's id for later updates and deletes.
        newId = w.lastInsertId().toLongLong();
    } else if (!columns.isEmpty()) {
        QStringList sets;
        for (const QString &c : columns)
            sets << c + QStringLiteral("=?");
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoted(m_table), sets.join(QLatin1Char(',')));
        if (!w.prepare(sql))
            fail(QStringLiteral("cannot prepare the update"), w);
        for (const QVariant &v : values)
            w.addBindValue(v);
        w.addBindValue(m_rows.at(m_pos).id);
        if (!w.exec())
            fail(QStringLiteral("cannot update the record"), w);
        // Zero affected rows means the row was removed outside this cursor; the write is rolled
        // back and the snapshot keeps the stale row.
        if (w.numRowsAffected() != 1) {
            QSqlQuery rollback(db);
            rollback.exec(QStringLiteral("ROLLBACK"));
            throw DatabaseError(QStringLiteral("%1: the record was deleted by another program").arg(m_table));
        }
    }
    // Ends the statement before COMMIT.
    w.finish();
    QSqlQuery commit(db);
    if (!commit.exec(QStringLiteral("COMMIT")))
        fail(QStringLiteral("cannot commit"), commit);

    // The snapshot is updated from the buffer, not reread. An inserted record is appended and made
    // current, so integer fields hold qint64 values as buffered.
    if (m_state == State::Insert) {
        m_rows.append(Row{newId, m_buffer});
        m_pos = m_rows.size() - 1;
    } else {
        m_rows[m_pos].values = m_buffer;
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_changed.clear();
    notify(true);
}

void TableCursor::cancel()
{
    // Discards pending changes without touching the database or notifying.
    m_state = State::Browse;
    m_buffer.clear();
    m_changed.clear();
}

void TableCursor::deleteCurrent()
{
    requireActive();
    // Deleting a record that was never posted only drops the buffer.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // A pending edit of the current record is discarded, not posted, before it is deleted.
    cancel();
    if (m_pos >= m_rows.size())
        throw DatabaseError(QStringLiteral("%1: no current record to delete").arg(m_table));
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw DatabaseError(QStringLiteral("%1: cannot begin a write: %2").arg(m_table, errorText(q)));
    QSqlQuery d(db);
    d.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoted(m_table)));
    d.addBindValue(m_rows.at(m_pos).id);
    const bool ok = d.exec();
    // The error text is read before finish, which would clear the statement.
    const QString error = errorText(d);
    d.finish();
    QSqlQuery end(db);
    if (!ok || !end.exec(QStringLiteral("COMMIT"))) {
        const QString text = ok ? errorText(end) : error;
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw DatabaseError(QStringLiteral("%1: cannot delete the record: %2").arg(m_table, text));
    }
    m_rows.removeAt(m_pos);
    // The row that followed moves into the same position; deleting the last row moves to the new
    // last one, and an emptied table stays at 0, past the end.
    if (m_pos >= m_rows.size() && !m_rows.isEmpty())
        m_pos = m_rows.size() - 1;
    notify(true);
}

void TableCursor::notify(bool snapshotChanged) const
{
    if (m_listener)
        m_listener(snapshotChanged);
}

const QList<QVariant> &TableCursor::currentValues() const
{
    if (!hasCurrent())
        throw ConversionError(QStringLiteral("%1: there is no current record").arg(m_table));
    // In Edit or Insert, reads return the buffered values, so pending changes are visible.
    return m_state == State::Browse ? m_rows.at(m_pos).values : m_buffer;
}

QString TableCursor::fieldAsText(const QString &field) const
{
    const int i = requireField(field);
    const QVariant v = currentValues().at(i);
    if (v.isNull())
        throw ConversionError(QStringLiteral("%1.%2 holds no value").arg(m_table, m_fields.at(i)));
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        // Fifteen significant digits print 0.1 as "0.1" rather than with a binary tail.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

int TableCursor::fieldAsInt(const QString &field) const
{
    // Goes through the text form, so a double field converts only when StrToInt accepts its
    // printed text.
    return StrToInt(fieldAsText(field));
}

bool TableCursor::fieldIsNull(const QString &field) const
{
    return currentValues().at(requireField(field)).isNull();
}

void TableCursor::setField(const QString &field, const QString &text)
{
    const int i = requireField(field);
    if (m_state == State::Browse)
        throw DatabaseError(QStringLiteral("%1: not in edit or insert mode").arg(m_table));
    QVariant v;
    // A column counts as integer when its declared type contains INT, such as INTEGER or BIGINT.
    // There, empty text stores null and other text must convert through StrToInt, which throws on
    // failure.
    if (m_integerField.at(i)) {
        if (!text.isEmpty())
            v = qint64(StrToInt(text));
    } else {
        // The empty text is a value; only a null string would be stored as none.
        v = text.isNull() ? QStringLiteral("") : text;
    }
    m_buffer[i] = v;
    m_changed[i] = true;
}

void TableCursor::setField(const QString &field, int value)
{
    const int i = requireField(field);
    if (m_state == State::Browse)
        throw DatabaseError(QStringLiteral("%1: not in edit or insert mode").arg(m_table));
    // On a text column, a number is stored as its decimal text, so 42 becomes "42".
    m_buffer[i] = m_integerField.at(i) ? QVariant(qint64(value)) : QVariant(QString::number(value));
    m_changed[i] = true;
}

void TableCursor::clearField(const QString &field)
{
    const int i = requireField(field);
    if (m_state == State::Browse)
        throw DatabaseError(QStringLiteral("%1: not in edit or insert mode").arg(m_table));
    m_buffer[i] = QVariant();
    m_changed[i] = true;
}

int TableCursor::fieldIndex(const QString &field) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        // Matching ignores case, and the first match wins; the result is -1 when there is no
        // match.
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant TableCursor::value(int row, int column) const
{
    // Reads only the snapshot, never the buffer; out-of-range arguments, including -1, give a null
    // value.
    if (!m_active || row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows.at(row).values.at(column);
}

void TableCursor::requireActive() const
{
    if (!m_active)
        throw DatabaseError(QStringLiteral("%1: the table is closed").arg(m_table));
}

int TableCursor::requireField(const QString &field) const
{
    requireActive();
    const int i = fieldIndex(field);
    if (i < 0)
        throw DatabaseError(QStringLiteral("%1: field '%2' not found").arg(m_table, field));
    return i;
}

void TableCursor::loadColumns()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(m_table))))
        throw DatabaseError(QStringLiteral("%1: cannot read the table: %2").arg(m_table, errorText(q)));
    m_fields.clear();
    m_integerField.clear();
    while (q.next()) {
        const QString name = q.value(1).toString();
        // The key column is left out of the fields, so it is never shown or written; rows are
        // identified by rowid instead.
        if (name.compare(KeyColumn, Qt::CaseInsensitive) == 0)
            continue;
        m_fields << name;
        m_integerField << q.value(2).toString().contains(QLatin1String("INT"), Qt::CaseInsensitive);
    }
    if (m_fields.isEmpty())
        throw DatabaseError(QStringLiteral("table %1 not found").arg(m_table));
}

void TableCursor::loadRows()
{
    QStringList columns;
    for (const QString &f : m_fields)
        columns << quoted(f);
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // rowid comes first, so field i is read from result column i + 1.
    if (!q.exec(QStringLiteral("SELECT rowid,%1 FROM %2 ORDER BY rowid").arg(columns.join(QLatin1Char(',')), quoted(m_table))))
        throw DatabaseError(QStringLiteral("%1: cannot read the records: %2").arg(m_table, errorText(q)));
    QList<Row> rows;
    while (q.next()) {
        Row r;
        r.id = q.value(0).toLongLong();
        r.values.reserve(m_fields.size());
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            r.values << q.value(int(i) + 1);
        rows << r;
    }
    // Rows are gathered locally and swapped in only after the query ran, so a query that fails to
    // execute leaves the old snapshot in place.
    m_rows = std::move(rows);
}
