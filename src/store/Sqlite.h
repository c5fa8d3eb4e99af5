#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// Thin owners of SQLite handles; every failure becomes a VeldraError that names the table file.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql, const QString& fileName);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(int index, const QVariant& value); // 1-based, as SQLite counts
    void bindInteger(int index, qint64 value);
    // The bytes are bound where they are, not copied: they must stay as they are until the statement
    // is finished with or the value bound again.
    void bindTextInPlace(int index, QByteArrayView utf8);
    bool step();             // true while a row is there
    void run();              // step to the end, then reset, the values bound cleared
    void runKeepingValues(); // the same, the values bound kept for the next run
    void reset();
    QVariant column(int index) const; // 0-based
    qint64 columnInt(int index) const;
    int columnType(int index) const; // SQLITE_INTEGER, SQLITE_TEXT, ...
    // A text as UTF-8, where SQLite holds it: valid until the next step.
    QByteArrayView columnUtf8(int index) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString fileName_;
};

// An SQLite file opened for reading or for writing, closed with the object. A missing file is never
// made: it fails as the open of a table file does.
class SqliteFile {
public:
    SqliteFile(const QString& fileName, bool writable);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& fileName() const { return fileName_; }
    // Runs statements that take no values and give no rows.
    void execute(const QString& sql);

private:
    sqlite3* db_ = nullptr;
    QString fileName_;
};

// Throws the message for an SQLite result code on a table file.
[[noreturn]] void throwSqliteError(sqlite3* db, int rc, const QString& fileName);

// A table or column name as SQL reads it, whatever it holds.
QString quoteIdentifier(const QString& name);
