/*
 * Builds the SQL for a linked table from its definition and runs it on the host table's
 * connection, reporting errors under the host's file name. make() creates the table and one index,
 * append() binds each row's values to the definition's fields in order, removeWhere() deletes by
 * one integer field, and forEach() walks the rows in rowid order. Every method first calls the
 * host's requireActive.
 */
#include "store/LinkedTable.h"

#include "store/Sqlite.h"
#include "store/Table.h"

#include <QStringList>

bool LinkedTable::exists() const
{
    host_.requireActive();
    SqliteStatement find(host_.db_, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"),
                         host_.fileName_);
    find.bind(1, def_.tableName);
    // The query yields a row only when a table of that name is present, so a missing table reads
    // as false.
    return find.step();
}

void LinkedTable::make(const QString& indexField)
{
    host_.requireActive();
    QStringList columns;
    for (const FieldDef& f : def_.fields)
        columns << quoteIdentifier(f.name) + (f.type == FieldType::Text ? " TEXT" : " INTEGER");
    const QString table = quoteIdentifier(def_.tableName);
    host_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, columns.join(", ")));
    // The index name joins table and field, e.g. table "notes" with indexField "Q_ID" gives
    // "notes_Q_ID". With IF NOT EXISTS, a repeated make() changes nothing.
    host_.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                   .arg(quoteIdentifier(def_.tableName + '_' + indexField), table, quoteIdentifier(indexField)));
}

QString LinkedTable::fieldList() const
{
    QStringList names;
    for (const FieldDef& f : def_.fields)
        names << quoteIdentifier(f.name);
    return names.join(", ");
}

void LinkedTable::append(const std::vector<std::vector<QVariant>>& rows)
{
    host_.requireActive();
    // One mark per field, e.g. three fields give "?, ?, ?".
    const QString marks = QStringList(int(def_.fields.size()), QStringLiteral("?")).join(", ");
    SqliteStatement insert(
        host_.db_,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoteIdentifier(def_.tableName), fieldList(), marks),
        host_.fileName_);
    // The statement is prepared once and rebound for each row.
    for (const std::vector<QVariant>& row : rows) {
        for (int c = 0; c < int(row.size()); ++c)
            insert.bind(c + 1, row[c]);
        insert.run();
    }
}

void LinkedTable::removeWhere(const QString& field, qint64 value)
{
    host_.requireActive();
    SqliteStatement remove(
        host_.db_,
        QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(quoteIdentifier(def_.tableName), quoteIdentifier(field)),
        host_.fileName_);
    remove.bind(1, QVariant(value));
    remove.run();
}

void LinkedTable::forEach(const std::function<void(const SqliteStatement& row)>& read) const
{
    host_.requireActive();
    SqliteStatement rows(
        host_.db_,
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(fieldList(), quoteIdentifier(def_.tableName)),
        host_.fileName_);
    while (rows.step())
        read(rows);
}
