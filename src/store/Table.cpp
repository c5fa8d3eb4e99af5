#include "store/Table.h"

#include "store/Error.h"
#include "store/FieldRules.h"
#include "store/Fields.h"
#include "store/OutsideSource.h"
#include "store/Session.h"
#include "store/Sqlite.h"
#include "store/TableFile.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

namespace {

// A lock another program holds is tried again this often, this far apart, before we give up.
constexpr int LockRetryCount = 15;
constexpr int LockWaitMs = 100;

int retryBusy(void*, int tries)
{
    if (tries >= LockRetryCount)
        return 0;
    QThread::msleep(LockWaitMs);
    return 1;
}

QString sqlType(FieldType type)
{
    return type == FieldType::Text ? "TEXT" : "INTEGER";
}

// 1 to the highest rowid: those of a bank found sound, whose ids run without gaps, known without
// reading every page of the file for them.
std::vector<qint64> rowidsUpToHighest(sqlite3* db, const QString& sqlTable, const QString& fileName)
{
    SqliteStatement highest(db, QString("SELECT max(rowid) FROM %1").arg(quoteIdentifier(sqlTable)), fileName);
    std::vector<qint64> rowids(highest.step() ? size_t(std::max<qint64>(0, highest.columnInt(0))) : 0);
    std::iota(rowids.begin(), rowids.end(), 1);
    return rowids;
}

} // namespace

void createTableFile(const QString& fileName, const Session& session)
{
    const std::optional<TableDef> def = tableDefForFile(fileName);
    if (!def)
        throw VeldraError(QString("\"%1\" is not one of the program's table files.").arg(fileName));
    if (QFileInfo::exists(fileName))
        throw VeldraError(QString("The table file \"%1\" exists already.").arg(fileName));
    QStringList columns;
    for (const FieldDef& f : def->fields)
        columns << quoteIdentifier(f.name) + ' ' + sqlType(f.type) +
                       (def->hasKey && f.name == "Q_ID" ? " PRIMARY KEY" : "");
    const QByteArray sql = QString("BEGIN; CREATE TABLE %1 (%2); PRAGMA application_id=%3; COMMIT;")
                               .arg(quoteIdentifier(def->tableName), columns.join(", "))
                               .arg(session.passwordStamp())
                               .toUtf8();
    // Schema and stamp are in place before the file takes its name: a kill half-way leaves no file
    // that later opens would take for the table.
    makeFileWhole(fileName, [&](const QString& part) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(part).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (rc != SQLITE_OK)
            throwSqliteError(nullptr, rc, fileName);
    });
}

// ---- Field

QString Field::fieldName() const
{
    return table_->columns_[column_];
}

bool Field::isNull() const
{
    return table_->value(column_).isNull();
}

qint64 Field::asInteger() const
{
    const QVariant v = table_->value(column_);
    return v.isNull() ? 0 : v.toLongLong();
}

QString Field::asString() const
{
    const QVariant v = table_->value(column_);
    return v.isNull() ? QString() : v.toString();
}

bool Field::asBoolean() const
{
    const QVariant v = table_->value(column_);
    return !v.isNull() && v.toLongLong() != 0;
}

QVariant Field::value() const
{
    return table_->value(column_);
}

QString Field::valueProblem() const
{
    return fieldValueProblem(fieldName(), table_->value(column_));
}

void Field::setAsInteger(qint64 value) const
{
    table_->setValue(column_, QVariant(value));
}

void Field::setAsString(const QString& value) const
{
    table_->setValue(column_, QVariant(value));
}

void Field::setAsBoolean(bool value) const
{
    table_->setValue(column_, QVariant(qint64(value ? 1 : 0)));
}

// ---- Table: set-up and life

Table::Table(QObject* parent) : QObject(parent) {}

Table::~Table()
{
    if (db_) {
        statements_ = Statements();
        sqlite3_close(db_);
    }
}

void Table::setTableName(const QString& fileName)
{
    requireClosed("change its file");
    fileName_ = fileName;
    sqlTable_ = tableNameForFile(fileName);
}

void Table::setExclusive(bool exclusive)
{
    requireClosed("change its exclusive use");
    exclusive_ = exclusive;
}

void Table::requireActive() const
{
    if (!db_)
        throw VeldraError(QString("The table \"%1\" is not open.").arg(fileName_));
}

void Table::requireClosed(const char* what) const
{
    if (db_)
        throw VeldraError(QString("The table \"%1\" is open: close it to %2.").arg(fileName_, what));
}

void Table::exec(const QString& sql)
{
    SqliteStatement(db_, sql, fileName_).run();
}

QString Table::quoted(int column) const
{
    return quoteIdentifier(columns_[column]);
}

void Table::open()
{
    if (db_)
        return;
    if (!session_ || !session_->active())
        throw VeldraError(QString("The table \"%1\" has no active session to open it through.").arg(fileName_));
    if (!session_->hasPassword())
        throw VeldraError(QString("No table password was given for \"%1\".").arg(fileName_));
    try {
        openFile();
    } catch (const DamagedFileError& e) {
        if (!replaceWhenDamaged_)
            throw;
        const QString keptAs = setDamagedFileAside(e.message());
        openFile();
        emit damagedFileSetAside(e.message(), keptAs);
    }
    setState(TableState::Browse);
    emit dataChanged(QString());
}

void Table::openFile()
{
    try {
        openDatabase();
        readColumns();
        filterColumn_ = filterColumnOf(activeFilter_, filterText_);
        std::vector<qint64> rowids;
        if (outsideSource_ && foundSound(fileName_)) {
            rowids = rowidsUpToHighest(db_, sqlTable_, fileName_);
        } else {
            rowids = readRowids();
            if (outsideSource_)
                checkQuestions(db_, fileName_, sqlTable_, rowids);
        }
        cursor_.reset(std::move(rowids), passingRows(filtered_, activeFilter_, filterColumn_));
    } catch (...) {
        statements_ = Statements();
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

QString Table::setDamagedFileAside(const QString& reason)
{
    // Never over an earlier one: it may hold a note that was not written back yet.
    QString keptAs = fileName_ + ".damaged";
    for (int n = 2; QFileInfo::exists(keptAs); ++n)
        keptAs = QString("%1.%2.damaged").arg(fileName_).arg(n);
    if (!QFile::rename(fileName_, keptAs))
        throw VeldraError(QString("%1 It could not be set aside as \"%2\".").arg(reason, keptAs));
    // A journal goes with its file, or SQLite would play it into the fresh one.
    for (const char* journal : {"-journal", "-wal"})
        if (QFileInfo::exists(fileName_ + journal))
            QFile::rename(fileName_ + journal, keptAs + journal);
    return keptAs;
}

void Table::openDatabase()
{
    const std::optional<TableDef> def = tableDefForFile(fileName_);
    const bool creatable = def && !outsideSource_;
    // Once an open has removed the journal, an empty exam set goes the way of other damage.
    if (creatable)
        removeEmptyTableFile(fileName_, def->fileName != currentSetTableDef().fileName);
    const bool exists = QFileInfo::exists(fileName_);
    if (!exists && !creatable)
        throw VeldraError(
            QString("The table file \"%1\" was not found in the folder \"%2\".").arg(fileName_, QDir::currentPath()));

    if (!exists)
        createTableFile(fileName_, *session_);
    // A table is used by the thread that opened it alone: without SQLite's own locking every value
    // read saves a mutex, which a history of 100,000 answers would otherwise spend a tenth of its time on.
    const int rc = sqlite3_open_v2(QFile::encodeName(fileName_).constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        throwSqliteError(db_, rc, fileName_);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, retryBusy, nullptr);
    // A quoted name that names no column is an error, never read as a string in its place.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Before the first write, so that a file that is not ours is not touched.
    checkStamp();
    if (outsideSource_)
        mapIntoMemory(db_, fileName_);

    if (exclusive_) {
        // Held from the first write until the file is closed, so no other program gets in meanwhile.
        exec("PRAGMA locking_mode=EXCLUSIVE");
        exec("BEGIN EXCLUSIVE");
        exec("COMMIT");
    }
}

void Table::checkStamp()
{
    SqliteStatement stamp(db_, "PRAGMA application_id", fileName_);
    stamp.step();
    const qint64 found = stamp.columnInt(0);
    if (found == 0)
        throw DamagedFileError(QString("The file \"%1\" is not a table file of this program.").arg(fileName_));
    if (found != session_->passwordStamp())
        throw DamagedFileError(QString("The table file \"%1\" was made under another table password and cannot be "
                                       "opened.")
                                   .arg(fileName_));
}

void Table::readColumns()
{
    const auto read = [this] {
        columns_.clear();
        keyColumn_ = -1;
        SqliteStatement info(db_, QString("PRAGMA table_info(%1)").arg(quoteIdentifier(sqlTable_)), fileName_);
        while (info.step()) {
            columns_.push_back(info.column(1).toString());
            if (info.columnInt(5) == 1)
                keyColumn_ = int(columns_.size()) - 1;
        }
    };
    read();
    // A file of no name this program gives (a bank saved as "networks.DAT") holds its one table
    // under the name it was made with.
    if (columns_.empty() && !tableDefForFile(fileName_)) {
        SqliteStatement tables(db_, "SELECT name FROM sqlite_master WHERE type = 'table'", fileName_);
        QStringList names;
        while (tables.step())
            names << tables.column(0).toString();
        if (names.size() == 1) {
            sqlTable_ = names.first();
            read();
        }
    }
    if (columns_.empty())
        throw DamagedFileError(QString("The table file \"%1\" holds no table \"%2\".").arg(fileName_, sqlTable_));
    if (const std::optional<TableDef> def = tableDefForFile(fileName_))
        for (const FieldDef& f : def->fields)
            if (!findColumn(f.name))
                throw DamagedFileError(QString("The table file \"%1\" has no field %2.").arg(fileName_, f.name));

    const QString table = quoteIdentifier(sqlTable_);
    QStringList names, marks, sets, namesWithoutKey, marksWithoutKey;
    for (int c = 0; c < int(columns_.size()); ++c) {
        names << quoted(c);
        marks << "?";
        sets << quoted(c) + "=?";
        if (c != keyColumn_) {
            namesWithoutKey << quoted(c);
            marksWithoutKey << "?";
        }
    }
    const auto prepare = [this](const QString& sql) { return std::make_unique<SqliteStatement>(db_, sql, fileName_); };
    statements_.readRow = prepare(QString("SELECT %1 FROM %2 WHERE rowid=?").arg(names.join(", "), table));
    statements_.insertAll =
        prepare(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")));
    statements_.insertWithoutKey =
        namesWithoutKey.isEmpty() ? prepare(QString("INSERT INTO %1 DEFAULT VALUES").arg(table))
                                  : prepare(QString("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(table, namesWithoutKey.join(", "), marksWithoutKey.join(", ")));
    statements_.update = prepare(QString("UPDATE %1 SET %2 WHERE rowid=?").arg(table, sets.join(", ")));
}

std::vector<qint64> Table::readRowids()
{
    std::vector<qint64> rowids;
    SqliteStatement keys(db_, QString("SELECT rowid FROM %1 ORDER BY rowid").arg(quoteIdentifier(sqlTable_)),
                         fileName_);
    while (keys.step())
        rowids.push_back(keys.columnInt(0));
    loadedRowid_ = 0;
    return rowids;
}

void Table::reread()
{
    resetRecords(readRowids());
}

void Table::resetRecords(std::vector<qint64> rowids)
{
    loadedRowid_ = 0;
    cursor_.reset(std::move(rowids), passingRows(filtered_, activeFilter_, filterColumn_));
}

void Table::close()
{
    if (!db_)
        return;
    if (state_ == TableState::Edit || state_ == TableState::Insert)
        leaveEditing();
    if (inTransaction_)
        commit();
    statements_ = Statements();
    sqlite3_close(db_);
    db_ = nullptr;
    cursor_.reset({}, std::nullopt);
    loadedRowid_ = 0;
    setState(TableState::Inactive);
    emit dataChanged(QString());
}

void Table::emptyTable()
{
    if (!db_) {
        if (!exclusive_)
            throw VeldraError(QString("The table \"%1\" must be set to exclusive use to be emptied.").arg(fileName_));
        open();
        try {
            exec(QString("DELETE FROM %1").arg(quoteIdentifier(sqlTable_)));
        } catch (...) {
            close();
            throw;
        }
        close();
        return;
    }
    if (state_ != TableState::Browse)
        cancel();
    exec(QString("DELETE FROM %1").arg(quoteIdentifier(sqlTable_)));
    cursor_.reset({}, cursor_.filtered() ? std::optional(std::vector<qint64>()) : std::nullopt);
    loadedRowid_ = 0;
    emit dataChanged(QString());
}

// ---- Filtering

void Table::setFilter(const QString& text)
{
    // An empty text means no filter; anything else must be of the one form understood. Everything is
    // checked before anything changes, so a refused filter leaves the table as it was.
    std::optional<Filter> parsed;
    if (!text.trimmed().isEmpty())
        parsed = parseFilter(text);
    if (!db_) {
        // The file's own columns are known once it is open; a field that none of the program's
        // tables has can be refused now.
        if (const std::optional<TableDef> def = tableDefForFile(fileName_); def && parsed)
            if (std::none_of(def->fields.begin(), def->fields.end(), [&](const FieldDef& f) {
                    return f.name.compare(parsed->field, Qt::CaseInsensitive) == 0;
                }))
                throw VeldraError(
                    QString("The filter \"%1\" names no field of the table \"%2\".").arg(text, fileName_));
        filterText_ = text;
        activeFilter_ = parsed;
        filterColumn_ = -1;
        return;
    }
    const int column = filterColumnOf(parsed, text);
    std::optional<std::vector<qint64>> rows = passingRows(filtered_, parsed, column);
    filterText_ = text;
    activeFilter_ = parsed;
    filterColumn_ = column;
    if (!filtered_)
        return;
    cursor_.setPassing(std::move(rows));
    emit dataChanged(QString());
}

void Table::setFiltered(bool on)
{
    if (filtered_ == on)
        return;
    if (!db_) {
        filtered_ = on;
        return;
    }
    std::optional<std::vector<qint64>> rows = passingRows(on, activeFilter_, filterColumn_);
    filtered_ = on;
    cursor_.setPassing(std::move(rows));
    emit dataChanged(QString());
}

int Table::filterColumnOf(const std::optional<Filter>& filter, const QString& text) const
{
    if (!filter)
        return -1;
    if (const std::optional<int> column = findColumn(filter->field))
        return *column;
    throw VeldraError(QString("The filter \"%1\" names no field of the table \"%2\".").arg(text, fileName_));
}

std::optional<std::vector<qint64>> Table::passingRows(bool filtered, const std::optional<Filter>& filter,
                                                      int column) const
{
    if (!filtered || !filter)
        return std::nullopt;
    std::vector<qint64> rows;
    // The value is bound, never pasted into the statement; the column is one of the table's own.
    SqliteStatement select(db_,
                           QString("SELECT rowid FROM %1 WHERE IFNULL(%2, 0) %3 ? ORDER BY rowid")
                               .arg(quoteIdentifier(sqlTable_), quoted(column), filter->notEqual ? "<>" : "="),
                           fileName_);
    select.bind(1, QVariant(filter->value));
    while (select.step())
        rows.push_back(select.columnInt(0));
    return rows;
}

bool Table::passesFilter(const std::vector<QVariant>& values) const
{
    if (!filtered_ || !activeFilter_)
        return true;
    const QVariant& v = values[filterColumn_];
    return activeFilter_->passes(v.isNull() ? 0 : v.toLongLong());
}

// ---- Navigation

void Table::first()
{
    requireActive();
    leaveEditing();
    if (cursor_.first())
        emit dataChanged(QString());
}

void Table::next()
{
    requireActive();
    leaveEditing();
    if (cursor_.next())
        emit dataChanged(QString());
}

void Table::prior()
{
    requireActive();
    leaveEditing();
    if (cursor_.prior())
        emit dataChanged(QString());
}

void Table::last()
{
    requireActive();
    leaveEditing();
    if (cursor_.last())
        emit dataChanged(QString());
}

int Table::recNo() const
{
    if (!db_ || state_ == TableState::Insert)
        return 0;
    return cursor_.recNo();
}

void Table::setRecNo(int recNo)
{
    requireActive();
    leaveEditing();
    if (recNo < 1 || recNo > cursor_.allCount())
        throw VeldraError(QString("The table \"%1\" has no record number %2.").arg(fileName_).arg(recNo));
    cursor_.setRecNo(recNo);
    emit dataChanged(QString());
}

int Table::recordCount() const
{
    return db_ ? cursor_.recordCount() : 0;
}

bool Table::findKey(qint64 id)
{
    requireActive();
    leaveEditing();
    if (!cursor_.findRowid(id))
        return false;
    emit dataChanged(QString());
    return true;
}

// ---- Field access

std::optional<int> Table::findColumn(const QString& name) const
{
    for (int c = 0; c < int(columns_.size()); ++c)
        if (columns_[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

int Table::columnOf(const QString& name) const
{
    if (const std::optional<int> column = findColumn(name))
        return *column;
    throw VeldraError(QString("The table \"%1\" has no field %2.").arg(fileName_, name));
}

std::optional<Field> Table::findField(const QString& name)
{
    if (const std::optional<int> column = findColumn(name))
        return Field(this, *column);
    return std::nullopt;
}

Field Table::fieldByName(const QString& name)
{
    requireActive();
    return Field(this, columnOf(name));
}

const std::vector<QVariant>& Table::values() const
{
    if (state_ == TableState::Edit || state_ == TableState::Insert)
        return editBuffer_;
    const qint64 rowid = cursor_.currentRowid();
    if (rowid == 0) {
        record_.assign(columns_.size(), QVariant());
        return record_;
    }
    if (rowid != loadedRowid_) {
        statements_.readRow->bind(1, QVariant(rowid));
        record_.assign(columns_.size(), QVariant());
        if (statements_.readRow->step())
            for (int c = 0; c < int(columns_.size()); ++c)
                record_[c] = statements_.readRow->column(c);
        statements_.readRow->reset();
        loadedRowid_ = rowid;
    }
    return record_;
}

QVariant Table::value(int column) const
{
    requireActive();
    return values()[column];
}

void Table::setValue(int column, const QVariant& value)
{
    requireActive();
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        throw VeldraError(QString("The table \"%1\" is not being edited: field %2 cannot be written.")
                              .arg(fileName_, columns_[column]));
    editBuffer_[column] = value;
    modified_ = true;
    emit dataChanged(columns_[column]);
}

// ---- Editing

void Table::setState(TableState state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged();
}

void Table::leaveEditing()
{
    // Moving away posts what was changed and drops a record that was never touched.
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        return;
    emit updateRecord();
    if (modified_)
        post();
    else
        cancel();
}

void Table::append()
{
    requireActive();
    leaveEditing();
    editBuffer_.assign(columns_.size(), QVariant());
    modified_ = false;
    setState(TableState::Insert);
    emit dataChanged(QString());
}

void Table::insert()
{
    // With records kept in key order, a new record takes its place by key when posted.
    append();
}

void Table::edit()
{
    requireActive();
    if (state_ == TableState::Edit || state_ == TableState::Insert)
        return;
    if (cursor_.currentRowid() == 0)
        throw VeldraError(QString("The table \"%1\" has no record to edit.").arg(fileName_));
    // Read afresh: another program may have changed the file since the record was last read, and
    // the edit must start from what is there now.
    loadedRowid_ = 0;
    editBuffer_ = values();
    modified_ = false;
    setState(TableState::Edit);
}

void Table::post()
{
    requireActive();
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        return;
    emit updateRecord();
    if (beforePost_)
        beforePost_();
    const bool inserting = state_ == TableState::Insert;
    qint64 rowid;
    if (state_ == TableState::Insert) {
        // A new record without a key gets the next free one from SQLite.
        const bool keyGiven = keyColumn_ < 0 || !editBuffer_[keyColumn_].isNull();
        SqliteStatement& ins = keyGiven ? *statements_.insertAll : *statements_.insertWithoutKey;
        int index = 1;
        for (int c = 0; c < int(columns_.size()); ++c)
            if (keyGiven || c != keyColumn_)
                ins.bind(index++, editBuffer_[c]);
        ins.run();
        rowid = sqlite3_last_insert_rowid(db_);
        if (keyColumn_ >= 0)
            editBuffer_[keyColumn_] = QVariant(rowid);
    } else {
        const qint64 oldRowid = cursor_.currentRowid();
        SqliteStatement& upd = *statements_.update;
        for (int c = 0; c < int(columns_.size()); ++c)
            upd.bind(c + 1, editBuffer_[c]);
        upd.bind(int(columns_.size()) + 1, QVariant(oldRowid));
        upd.run();
        if (sqlite3_changes(db_) == 0)
            throw VeldraError(QString("The record %1 is no longer in the table file \"%2\": another program changed "
                                      "the file, and the change was not saved.")
                                  .arg(oldRowid)
                                  .arg(fileName_));
        rowid = keyColumn_ >= 0 ? editBuffer_[keyColumn_].toLongLong() : oldRowid;
    }
    // Keep the key order in memory as SQLite keeps it on disk.
    if (inserting)
        cursor_.inserted(rowid, passesFilter(editBuffer_));
    else
        cursor_.rewritten(rowid, passesFilter(editBuffer_));
    loadedRowid_ = 0;
    modified_ = false;
    setState(TableState::Browse);
    emit dataChanged(QString());
}

void Table::cancel()
{
    requireActive();
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        return;
    editBuffer_.clear();
    modified_ = false;
    cursor_.stay();
    setState(TableState::Browse);
    emit dataChanged(QString());
}

void Table::deleteRecord()
{
    requireActive();
    if (state_ == TableState::Insert) {
        cancel();
        return;
    }
    if (state_ == TableState::Edit)
        cancel();
    const qint64 rowid = cursor_.currentRowid();
    if (rowid == 0)
        throw VeldraError(QString("The table \"%1\" has no record to delete.").arg(fileName_));
    SqliteStatement del(db_, QString("DELETE FROM %1 WHERE rowid=?").arg(quoteIdentifier(sqlTable_)), fileName_);
    del.bind(1, QVariant(rowid));
    del.run();
    cursor_.removed();
    loadedRowid_ = 0;
    emit dataChanged(QString());
}

// ---- Transactions

void Table::startTransaction()
{
    requireActive();
    if (inTransaction_)
        throw VeldraError(QString("The table \"%1\" is already in a transaction.").arg(fileName_));
    exec("BEGIN IMMEDIATE");
    inTransaction_ = true;
    // Another copy of the program may have written the file since its records were read: the
    // transaction works on the file as it is now, so that the ids it takes are free.
    std::vector<qint64> rowids = readRowids();
    if (rowids != cursor_.all())
        resetRecords(std::move(rowids));
}

void Table::commit()
{
    requireActive();
    if (!inTransaction_)
        return;
    leaveEditing();
    exec("COMMIT");
    inTransaction_ = false;
}

void Table::rollback()
{
    requireActive();
    if (!inTransaction_)
        return;
    // Whatever happens below, the transaction is over: a full disk or a failed statement may already
    // have made SQLite roll it back, and a later close must not try to commit it.
    inTransaction_ = false;
    editBuffer_.clear();
    modified_ = false;
    const bool wasEditing = state_ != TableState::Browse;
    state_ = TableState::Browse;
    try {
        if (!sqlite3_get_autocommit(db_))
            exec("ROLLBACK");
        // What the cursor knew of the rolled-back records and fields is gone with them.
        readColumns();
        reread();
    } catch (...) {
        if (wasEditing)
            emit stateChanged();
        throw;
    }
    if (wasEditing)
        emit stateChanged();
    emit dataChanged(QString());
}
