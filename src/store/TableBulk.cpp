// The table's bulk operations: whole columns read and whole records copied without the cursor.
#include "store/Table.h"

#include "store/Error.h"
#include "store/Sqlite.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Often enough for a progress bar to move smoothly, rarely enough that painting it costs nothing.
constexpr int ProgressSteps = 32;

// The name under which a copy's source file is attached while the copy runs.
const QString CopySource = QStringLiteral("copysource");

qint64 mmapSize(sqlite3* db, const QString& fileName)
{
    SqliteStatement size(db, "PRAGMA mmap_size", fileName);
    return size.step() ? size.columnInt(0) : 0;
}

} // namespace

QString Table::quotedTable() const
{
    return quoteIdentifier(sqlTable_);
}

std::vector<qint64> Table::integersOf(const QString& fieldName) const
{
    return std::move(integersOf(QStringList{fieldName}).front());
}

std::vector<std::vector<qint64>> Table::integersOf(const QStringList& fieldNames) const
{
    requireActive();
    QStringList columns;
    for (const QString& name : fieldNames)
        columns << quoted(columnOf(name));
    std::vector<std::vector<qint64>> values(size_t(fieldNames.size()), std::vector<qint64>(cursor_.allCount(), 0));
    // Rows come in rowid order, which is record number order; every field of a row is read while
    // SQLite stands on it, so a large table's pages are gone through once, whatever the fields.
    SqliteStatement rows(db_, QString("SELECT %1 FROM %2 ORDER BY rowid").arg(columns.join(", "), quotedTable()),
                         fileName_);
    const size_t count = cursor_.allCount();
    for (size_t i = 0; i < count && rows.step(); ++i)
        for (size_t f = 0; f < values.size(); ++f)
            values[f][i] = rows.columnInt(int(f));
    return values;
}

std::vector<QString> Table::stringsOf(const QString& fieldName) const
{
    requireActive();
    std::vector<QString> values(cursor_.allCount());
    SqliteStatement column(
        db_, QString("SELECT %1 FROM %2 ORDER BY rowid").arg(quoted(columnOf(fieldName)), quotedTable()), fileName_);
    for (size_t i = 0; i < values.size() && column.step(); ++i)
        values[i] = column.column(0).toString();
    return values;
}

void Table::appendCopies(Table& source, const std::vector<qint64>& keys, const std::vector<FieldMapping>& fields,
                         const std::function<void(int done)>& progress)
{
    requireActive();
    source.requireActive();
    leaveEditing();

    QStringList read, written;
    for (const FieldMapping& f : fields) {
        read << source.quoted(source.columnOf(f.from));
        written << quoted(columnOf(f.to));
    }

    // All or nothing: a copy that fails half-way leaves the table as it was.
    startTransaction();
    bool attached = false;
    const auto detach = [&] {
        if (attached)
            sqlite3_exec(db_, ("DETACH " + CopySource).toUtf8().constData(), nullptr, nullptr, nullptr);
    };
    try {
        // The source is read by this table's own connection, so each record goes from file to file
        // in one statement, its values never leaving SQLite. The source's file joins inside the
        // transaction, so it is only read: the lock it gets is a shared one, held until the commit,
        // and no other program changes it meanwhile.
        SqliteStatement attach(db_, "ATTACH ? AS " + CopySource, source.fileName_);
        attach.bind(1, source.fileName_);
        attach.run();
        attached = true;
        // Read as the source's own connection reads it, and let go of it with the transaction.
        const QStringList setUp{
            QString("PRAGMA %1.mmap_size=%2").arg(CopySource).arg(mmapSize(source.db_, source.fileName_)),
            QString("PRAGMA %1.locking_mode=NORMAL").arg(CopySource),
            QString("SELECT count(*) FROM %1.sqlite_schema").arg(CopySource)};
        for (const QString& sql : setUp)
            SqliteStatement(db_, sql, source.fileName_).run();

        SqliteStatement copy(db_,
                             QString("INSERT INTO main.%1 (%2) SELECT %3 FROM %4.%5 WHERE rowid=?")
                                 .arg(quotedTable(), written.join(", "), read.join(", "), CopySource,
                                      source.quotedTable()),
                             fileName_);
        const std::vector<qint64>& passing = source.cursor_.reachable();
        const int count = int(keys.size());
        const int every = std::max(1, count / ProgressSteps);
        for (int i = 0; i < count; ++i) {
            if (progress && i % every == 0)
                progress(i);
            bool copied = std::binary_search(passing.begin(), passing.end(), keys[i]);
            if (copied) {
                copy.bind(1, QVariant(keys[i]));
                copy.run();
                copied = sqlite3_changes(db_) == 1;
            }
            if (!copied)
                throw VeldraError(
                    QString("The table \"%1\" has no record with the key %2.").arg(source.fileName_).arg(keys[i]));
        }
        commit();
    } catch (...) {
        // Rolled back before the source can go: it is part of the transaction until then.
        try {
            rollback();
        } catch (...) {
        }
        detach();
        throw;
    }
    detach();
    reread();
    cursor_.goTo(cursor_.recordCount() - 1);
    emit dataChanged(QString());
}

RecordAppender::RecordAppender(Table& table, const QStringList& fields) : table_(table)
{
    table_.requireActive();
    table_.leaveEditing();
    QStringList written, marks;
    for (const QString& f : fields) {
        written << table_.quoted(table_.columnOf(f));
        marks << "?";
    }
    insert_ = std::make_unique<SqliteStatement>(
        table_.db_,
        QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table_.quotedTable(), written.join(", "), marks.join(", ")),
        table_.fileName_);
    if (!table_.inTransaction_)
        own_.emplace(table_);
}

// Its own transaction rolls back here when unfinished; the caller's is the caller's to roll back.
RecordAppender::~RecordAppender() = default;

void RecordAppender::set(int field, const QVariant& value)
{
    insert_->bind(field + 1, value);
}

void RecordAppender::setInteger(int field, qint64 value)
{
    insert_->bindInteger(field + 1, value);
}

void RecordAppender::setTextInPlace(int field, QByteArrayView utf8)
{
    insert_->bindTextInPlace(field + 1, utf8);
}

void RecordAppender::append()
{
    insert_->runKeepingValues();
    appended_.push_back(sqlite3_last_insert_rowid(table_.db_));
}

void RecordAppender::finish()
{
    if (own_) {
        own_->commit();
        own_.reset();
    }
    // The records there were and those appended are every record: reading all their rowids back
    // would cost a pass over the whole file.
    std::vector<qint64> rowids = table_.cursor_.all();
    rowids.insert(rowids.end(), appended_.begin(), appended_.end());
    if (!std::is_sorted(rowids.begin(), rowids.end()))
        std::sort(rowids.begin(), rowids.end());
    table_.resetRecords(std::move(rowids));
    table_.cursor_.goTo(table_.cursor_.recordCount() - 1);
    emit table_.dataChanged(QString());
}

void Table::addTextFields(const QStringList& names)
{
    requireActive();
    bool added = false;
    for (const QString& name : names)
        if (!findField(name)) {
            exec(QString("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(quotedTable(), quoteIdentifier(name)));
            added = true;
        }
    if (added) {
        readColumns();
        loadedRowid_ = 0;
        // A record being edited gains the new fields, empty: they come after every field it has.
        if (state_ == TableState::Edit || state_ == TableState::Insert)
            editBuffer_.resize(columns_.size());
    }
}
