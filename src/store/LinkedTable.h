#pragma once

#include "store/Fields.h"

#include <QVariant>

#include <functional>
#include <vector>

class SqliteStatement;
class Table;

// A further table kept in the file of another, used through that table's open connection, so that
// its rows are written in the same transactions as the table's own records. A file made before the
// table was known gains it on the first write (make()); until then it reads as empty.
class LinkedTable {
public:
    // def names the table and its fields; host must be open for every call.
    LinkedTable(Table& host, const TableDef& def) : host_(host), def_(def) {}

    bool exists() const;
    // Makes the table where it is missing, with an index on indexField for removeWhere.
    void make(const QString& indexField);
    // Appends one record per row, each holding the values of the definition's fields in their order.
    void append(const std::vector<std::vector<QVariant>>& rows);
    // Removes every record whose field holds value.
    void removeWhere(const QString& field, qint64 value);
    // Hands every record to read in the order written, its columns the definition's fields in their order.
    void forEach(const std::function<void(const SqliteStatement& row)>& read) const;

private:
    QString fieldList() const;

    Table& host_;
    const TableDef& def_;
};
