#pragma once

#include "store/Filter.h"
#include "store/RecordCursor.h"

#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
class Session;
class SqliteStatement;
class Table;

// Makes an empty file for one of the program's tables, stamped with the session's password.
void createTableFile(const QString& fileName, const Session& session);

enum class TableState { Inactive, Browse, Edit, Insert };

// One field that appendCopies() carries from a source record into the new record.
struct FieldMapping {
    QString from;
    QString to;
};

// A handle on one field of a table's current record. Reads of a null give 0, empty text or false.
class Field {
public:
    Field(Table* table, int column) : table_(table), column_(column) {}

    QString fieldName() const;
    bool isNull() const;
    qint64 asInteger() const;
    QString asString() const;
    bool asBoolean() const;
    // As stored: null, a whole number or a text.
    QVariant value() const;
    // What is wrong with the stored value by the rules of FieldRules.h, empty when it is sound.
    QString valueProblem() const;
    void setAsInteger(qint64 value) const;
    void setAsString(const QString& value) const;
    void setAsBoolean(bool value) const;

private:
    Table* table_;
    int column_;
};

// One table file (an SQLite database holding one table named after the file) seen through a cursor.
// Record numbers are 1-based positions in key order over the whole table, whatever the filter;
// moving and counting see only the records that pass the filter while filtering is on. Moving to a
// record number reaches a record the filter hides as well; the next move leaves it for the filtered ones.
// Every operation that fails throws VeldraError with a message that names the file.
class Table : public QObject {
    Q_OBJECT

public:
    explicit Table(QObject* parent = nullptr);
    ~Table() override;

    void setSession(Session* session) { session_ = session; }
    Session* session() const { return session_; }
    void setTableName(const QString& fileName);
    const QString& tableName() const { return fileName_; }

    // A scratch table (the current exam set) whose file turns out damaged is set aside as
    // "<file>.damaged" and made afresh when opened, instead of blocking every later use.
    void setReplaceWhenDamaged(bool on) { replaceWhenDamaged_ = on; }

    // A table whose file comes from outside the program (the question bank) is never made when
    // missing, is read through a memory map and is held to the question rules when opened
    // (OutsideSource.h).
    void setOutsideSource(bool on) { outsideSource_ = on; }

    void setExclusive(bool exclusive);
    bool exclusive() const { return exclusive_; }

    void open();
    void close();
    bool active() const { return db_ != nullptr; }
    // Removes every record: on a closed table set to exclusive use, or on an open one.
    void emptyTable();

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return cursor_.eof(); }
    bool bof() const { return cursor_.bof(); }

    int recNo() const;
    void setRecNo(int recNo);
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }

    void setFilter(const QString& text);
    const QString& filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // One field of every record as an integer, indexed by record number - 1, whatever the filter:
    // read in one pass, without moving the cursor.
    std::vector<qint64> integersOf(const QString& fieldName) const;
    // Several integer fields in the same one pass, each as integersOf gives it, in the order named.
    std::vector<std::vector<qint64>> integersOf(const QStringList& fieldNames) const;
    // The same for a text field; a null reads as empty text.
    std::vector<QString> stringsOf(const QString& fieldName) const;

    // Look-up by rowid (the Q_ID of a table keyed on it) among the records the filter lets through;
    // false when there is none.
    bool findKey(qint64 id);
    // The rowid (the Q_ID of a table keyed on it) of every record that moving can reach, in key
    // order, read without moving the cursor.
    const std::vector<qint64>& keyValues() const { return cursor_.reachable(); }

    Field fieldByName(const QString& name);
    std::optional<Field> findField(const QString& name);

    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    // Runs before every post, once the bound controls have written their changes; what it throws
    // stops the post (and the move that wanted it) and leaves the record being edited.
    void setBeforePost(std::function<void()> check) { beforePost_ = std::move(check); }
    void deleteRecord();
    TableState state() const { return state_; }

    // Appends one record per key of source, in the order given, with the mapped fields copied
    // unchanged, straight from file to file, in a transaction of its own (none may be open).
    // Listeners hear of it once, at the end, and progress(done) is called a few dozen times at most
    // along the way. Every key must pass the source's filter.
    void appendCopies(Table& source, const std::vector<qint64>& keys, const std::vector<FieldMapping>& fields,
                      const std::function<void(int done)>& progress);

    // Adds the text fields that the file does not have yet, empty in every record (older files of a
    // table are read as they are, and only grow the fields once something is stored in them). A
    // record being edited or added keeps what it holds and gains them empty.
    void addTextFields(const QStringList& names);

    // Groups many posts into one disk sync; see Transaction.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

signals:
    // A record moved, the table opened or closed (fieldName empty), or one field's value changed.
    void dataChanged(const QString& fieldName);
    void stateChanged();
    // Sent before a post and before an edited record is left: bound controls write what they hold
    // but have not written yet, so that nothing typed is lost.
    void updateRecord();
    // The damaged file was kept under another name and a fresh one is open; reason says what was wrong.
    void damagedFileSetAside(const QString& reason, const QString& keptAs);

private:
    friend class Field;
    friend class LinkedTable;
    friend class RecordAppender;

    void requireActive() const;
    void requireClosed(const char* what) const;
    void openFile();
    QString setDamagedFileAside(const QString& reason);
    void openDatabase();
    void checkStamp();
    void readColumns();
    std::vector<qint64> readRowids();
    // Reads the records afresh after a change the cursor did not follow; the cursor on the first.
    void reread();
    // The records are these rowids now, in order; the cursor on the first.
    void resetRecords(std::vector<qint64> rowids);
    int filterColumnOf(const std::optional<Filter>& filter, const QString& text) const;
    // The records that pass the filter while filtering is on and a filter is set; none otherwise.
    std::optional<std::vector<qint64>> passingRows(bool filtered, const std::optional<Filter>& filter,
                                                   int column) const;
    bool passesFilter(const std::vector<QVariant>& values) const;
    void leaveEditing();
    const std::vector<QVariant>& values() const;
    QVariant value(int column) const;
    void setValue(int column, const QVariant& value);
    void setState(TableState state);
    void exec(const QString& sql);
    QString quoted(int column) const;
    // The one look-up of a field's column, without regard to case; columnOf throws when there is none.
    std::optional<int> findColumn(const QString& name) const;
    int columnOf(const QString& name) const;
    QString quotedTable() const;

    Session* session_ = nullptr;
    QString fileName_;
    QString sqlTable_;
    bool exclusive_ = false;
    bool replaceWhenDamaged_ = false;
    bool outsideSource_ = false;
    sqlite3* db_ = nullptr;

    std::vector<QString> columns_;
    int keyColumn_ = -1;

    QString filterText_;
    std::optional<Filter> activeFilter_;
    int filterColumn_ = -1;
    bool filtered_ = false;

    RecordCursor cursor_;

    mutable std::vector<QVariant> record_;
    mutable qint64 loadedRowid_ = 0;
    std::vector<QVariant> editBuffer_;
    bool modified_ = false;
    TableState state_ = TableState::Inactive;
    bool inTransaction_ = false;
    std::function<void()> beforePost_;

    // Prepared once per open: a set of thousands of posts must not parse its statement each time.
    struct Statements {
        std::unique_ptr<SqliteStatement> readRow;
        std::unique_ptr<SqliteStatement> insertAll;
        std::unique_ptr<SqliteStatement> insertWithoutKey; // SQLite picks the key
        std::unique_ptr<SqliteStatement> update;
    };
    Statements statements_;
};

// Runs a group of posts as one transaction: committed by commit(), rolled back if left unfinished.
class Transaction {
public:
    explicit Transaction(Table& table) : table_(table) { table_.startTransaction(); }
    ~Transaction()
    {
        if (open_)
            try {
                table_.rollback();
            } catch (...) {
            }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit()
    {
        table_.commit();
        open_ = false;
    }

private:
    Table& table_;
    bool open_ = true;
};

// Appends records one at a time through one prepared statement, for records that come as a source is
// read rather than all at once from memory. All or nothing: within the caller's transaction where
// there is one, else in one of its own that finish() commits and that is rolled back when the
// appender goes unfinished. Listeners hear of it once, at finish().
class RecordAppender {
public:
    RecordAppender(Table& table, const QStringList& fields);
    ~RecordAppender();
    RecordAppender(const RecordAppender&) = delete;
    RecordAppender& operator=(const RecordAppender&) = delete;

    // fields[field] of the next record; a value stays set for the records after until set again.
    void set(int field, const QVariant& value);
    void setInteger(int field, qint64 value);
    // A text as UTF-8, not copied: the bytes must stay as they are until the appender is finished
    // or the field set again.
    void setTextInPlace(int field, QByteArrayView utf8);
    void append();
    // Done: the table stands on the last record appended.
    void finish();

private:
    Table& table_;
    std::unique_ptr<SqliteStatement> insert_;
    std::optional<Transaction> own_;
    std::vector<qint64> appended_; // rowids
};
