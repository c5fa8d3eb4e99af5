#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

// Where a table's cursor stands among its records, kept apart from the file and from the listeners:
// the rowids in key order (a record number is a position here + 1), the subset that passes the
// filter while one is on, the cursor over what moving can reach, a record the filter hides that a
// record number reached, and the ends. Each change leaves every part consistent with the others.
class RecordCursor {
public:
    // The records of a freshly read table; passing is the subset the filter lets through, or none
    // when no filter is on. The cursor stands on the first record.
    void reset(std::vector<qint64> all, std::optional<std::vector<qint64>> passing);
    // The filter changed: what passes it now (none: no filter), the cursor on the first record.
    void setPassing(std::optional<std::vector<qint64>> passing);

    // The records moving can reach: those passing the filter while one is on, else all.
    const std::vector<qint64>& reachable() const { return passing_ ? *passing_ : all_; }
    const std::vector<qint64>& all() const { return all_; }
    int recordCount() const { return int(reachable().size()); }
    bool filtered() const { return passing_.has_value(); }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // 0 when there is no current record.
    qint64 currentRowid() const;
    // 1-based over all records whatever the filter; 0 without a current record.
    int recNo() const;
    int allCount() const { return int(all_.size()); }

    // Each is true when the cursor moved (and listeners are to be told); next() and prior() at an
    // end only mark it.
    bool first();
    bool next();
    bool prior();
    bool last();
    // The reachable record at this index, clamped into range, off the ends.
    void goTo(int index);
    // Any record by its number, a hidden one included; recNo must be 1 to allCount().
    void setRecNo(int recNo);
    // A reachable record by its rowid; false (and no move) when it is not reachable.
    bool findRowid(qint64 rowid);
    // Stands again where it stood (a hidden record included), off the ends.
    void stay();

    // A new record was written under rowid, passing the filter or not (always passing without one):
    // the cursor goes to it, or stays in its place when the filter hides it.
    void inserted(qint64 rowid, bool passes);
    // The current record was written again, under rowid when its key changed: as inserted(), except
    // that a record reached hidden and still hidden stays current.
    void rewritten(qint64 rowid, bool passes);
    // The current record was deleted; the cursor stands on the one that took its place.
    void removed();

private:
    void settle(qint64 rowid, bool passes, bool stayHidden);
    void standOnHidden(qint64 rowid);

    std::vector<qint64> all_;
    std::optional<std::vector<qint64>> passing_;
    int cur_ = -1; // index into reachable()
    // A record the filter hides that setRecNo moved to; cur_ is then where it would stand in reachable().
    qint64 hiddenRowid_ = 0;
    bool eof_ = true;
    bool bof_ = true;
};
