// The table's bulk operations: whole columns read and whole records copied without the cursor.
#include "store/Table.h"

#include "store/Error.h"
#include "store/Sqlite.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace {

// Often enough for a progress bar to move smoothly, rarely enough that painting it costs nothing.
constexpr int ProgressSteps = 32;

} // namespace

QString Table::quotedTable() const
{
    return quoteIdentifier(sqlTable_);
}

int Table::columnOf(const QString& name) const
{
    for (int c = 0; c < int(columns_.size()); ++c)
        if (columns_[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    throw VeldraError(QString("The table \"%1\" has no field %2.").arg(fileName_, name));
}

std::vector<qint64> Table::integersOf(const QString& fieldName) const
{
    requireActive();
    std::vector<qint64> values(all_.size(), 0);
    // Rows come in rowid order, which is record number order.
    SqliteStatement column(
        db_, QString("SELECT %1 FROM %2 ORDER BY rowid").arg(quoted(columnOf(fieldName)), quotedTable()), fileName_);
    for (size_t i = 0; i < values.size() && column.step(); ++i)
        values[i] = column.columnInt(0);
    return values;
}

void Table::appendCopies(Table& source, const std::vector<qint64>& keys, const std::vector<FieldMapping>& fields,
                         const std::function<void(int done)>& progress)
{
    requireActive();
    source.requireActive();
    leaveEditing();

    QStringList read, written, marks;
    for (const FieldMapping& f : fields) {
        read << source.quoted(source.columnOf(f.from));
        written << quoted(columnOf(f.to));
        marks << "?";
    }
    SqliteStatement select(source.db_,
                           QString("SELECT %1 FROM %2 WHERE rowid=?").arg(read.join(", "), source.quotedTable()),
                           source.fileName_);
    SqliteStatement insert(
        db_, QString("INSERT INTO %1 (%2) VALUES (%3)").arg(quotedTable(), written.join(", "), marks.join(", ")),
        fileName_);

    // All or nothing: a copy that fails half-way leaves the table as it was (or to the caller's
    // own transaction, which then rolls back).
    std::optional<Transaction> own;
    if (!inTransaction_)
        own.emplace(*this);
    // One read lock on the source for the whole copy: taken per row, each read would lock, check the
    // file for changes and unlock again, which costs more than the read.
    const bool lockSource = !source.inTransaction_;
    if (lockSource)
        source.exec("BEGIN");
    const auto endSourceRead = [&] {
        if (lockSource)
            sqlite3_exec(source.db_, "COMMIT", nullptr, nullptr, nullptr);
    };
    const int count = int(keys.size());
    const int every = std::max(1, count / ProgressSteps);
    try {
        const std::vector<qint64>& passing = source.view();
        for (int i = 0; i < count; ++i) {
            if (progress && i % every == 0)
                progress(i);
            select.bind(1, QVariant(keys[i]));
            if (!std::binary_search(passing.begin(), passing.end(), keys[i]) || !select.step())
                throw VeldraError(
                    QString("The table \"%1\" has no record with the key %2.").arg(source.fileName_).arg(keys[i]));
            for (int c = 0; c < int(fields.size()); ++c)
                insert.bindColumn(c + 1, select, c);
            insert.run();
            select.reset();
        }
        select.reset();
        endSourceRead();
        if (own)
            own->commit();
    } catch (...) {
        select.reset();
        endSourceRead();
        loadKeys();
        buildVisible();
        moveTo(0);
        throw;
    }
    loadKeys();
    buildVisible();
    moveTo(int(view().size()) - 1);
}
