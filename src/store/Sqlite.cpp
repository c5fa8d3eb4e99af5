/*
 * Wraps the SQLite C interface for the table files. SqliteFile opens a connection, and
 * SqliteStatement compiles SQL against a connection handle, binds values, steps and reads columns.
 * Every failing result code goes through throwSqliteError, which words it as a VeldraError or
 * DamagedFileError that names the file. A statement only borrows the sqlite3 pointer it was given,
 * so statements are finalized before their connection is closed, as Table does before each
 * sqlite3_close.
 */
#include "store/Sqlite.h"

#include "store/Error.h"

#include <QFile>

#include <sqlite3.h>

void throwSqliteError(sqlite3* db, int rc, const QString& fileName)
{
    // With extended result codes on, the primary code is the low byte: SQLITE_IOERR_WRITE, for
    // example, masks down to SQLITE_IOERR and falls through to the general message.
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw VeldraError(QString("The table file \"%1\" is being used by another program. Close that "
                                  "program and try again.")
                              .arg(fileName));
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw DamagedFileError(QString("The table file \"%1\" is damaged or is not a table file.").arg(fileName));
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM)
        throw VeldraError(QString("The table file \"%1\" cannot be opened for writing: %2.")
                              .arg(fileName, QString::fromUtf8(sqlite3_errstr(rc))));
    if (primary == SQLITE_FULL)
        throw VeldraError(QString("The table file \"%1\" cannot be written: %2. Free some space on its disk and "
                                  "try again.")
                              .arg(fileName, QString::fromUtf8(sqlite3_errstr(rc))));
    // db is null when the open itself failed, so only the generic text for the code is there to
    // give.
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw VeldraError(QString("The table file \"%1\" failed: %2.").arg(fileName, detail));
}

SqliteFile::SqliteFile(const QString& fileName, bool writable) : fileName_(fileName)
{
    const int rc = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db_,
                                   writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr);
    // sqlite3_open_v2 can hand back a handle even on failure; it is closed here and cleared so the
    // destructor never closes it a second time.
    if (rc != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        throwSqliteError(nullptr, rc, fileName);
    }
}

SqliteFile::~SqliteFile()
{
    sqlite3_close(db_);
}

void SqliteFile::execute(const QString& sql)
{
    // sqlite3_exec runs every statement in the text, separated by semicolons, and stops at the
    // first error.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, fileName_);
}

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql, const QString& fileName)
    : db_(db), fileName_(fileName)
{
    const QByteArray text = sql.toUtf8();
    // Only the first statement in the text is compiled; any tail after it is ignored.
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, fileName_);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(stmt_);
}

void SqliteStatement::bind(int index, const QVariant& value)
{
    int rc;
    if (value.isNull())
        rc = sqlite3_bind_null(stmt_, index);
    else if (value.typeId() == QMetaType::QString) {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is destroyed at the end of this
        // branch.
        rc = sqlite3_bind_text(stmt_, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        rc = sqlite3_bind_blob(stmt_, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    } else if (value.typeId() == QMetaType::Bool)
        rc = sqlite3_bind_int(stmt_, index, value.toBool() ? 1 : 0);
    else
        rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, fileName_);
}

void SqliteStatement::bindInteger(int index, qint64 value)
{
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, fileName_);
}

void SqliteStatement::bindTextInPlace(int index, QByteArrayView utf8)
{
    // An empty text is a text, not a null (SQLite binds a null pointer as NULL).
    const char* text = utf8.empty() ? "" : utf8.data();
    // SQLITE_STATIC makes no copy, which is why the caller must keep the bytes alive.
    const int rc = sqlite3_bind_text(stmt_, index, text, int(utf8.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, fileName_);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The reset puts the statement back at its start so it can be run again after the throw.
    sqlite3_reset(stmt_);
    throwSqliteError(db_, rc, fileName_);
}

void SqliteStatement::run()
{
    while (step()) {
    }
    reset();
}

void SqliteStatement::runKeepingValues()
{
    while (step()) {
    }
    // Unlike reset(), the bindings stay, so the same values can be run again without binding them
    // anew.
    sqlite3_reset(stmt_);
}

void SqliteStatement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

QVariant SqliteStatement::column(int index) const
{
    // Reads the current row, so this is valid only after step() returned true.
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, index));
    case SQLITE_BLOB:
        // Kept apart from text, so a check can tell that a text field holds something else.
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, index)),
                                   sqlite3_column_bytes(stmt_, index)));
    // Text is asked for before its byte count, so the count is that of the UTF-8 form.
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index)),
                                          sqlite3_column_bytes(stmt_, index)));
    }
}

qint64 SqliteStatement::columnInt(int index) const
{
    // A NULL reads as 0; Table relies on this for max(rowid) on an empty table.
    return sqlite3_column_int64(stmt_, index);
}

int SqliteStatement::columnType(int index) const
{
    return sqlite3_column_type(stmt_, index);
}

QByteArrayView SqliteStatement::columnUtf8(int index) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return QByteArrayView(text, sqlite3_column_bytes(stmt_, index));
}

QString quoteIdentifier(const QString& name)
{
    // Inner quotes are doubled: my"col becomes "my""col".
    return '"' + QString(name).replace('"', "\"\"") + '"';
}
