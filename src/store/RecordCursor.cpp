/*
 * Treats the rowid lists as sorted ascending: every lookup is a binary search and every insert
 * keeps the order. Cursor moves become indices into reachable(). goTo is the one step that leaves
 * a hidden record and clears or sets the ends; standOnHidden is the only way onto one. The notices
 * inserted, rewritten and removed first update the lists; settle or goTo then places the cursor.
 */
#include "store/RecordCursor.h"

#include <algorithm>

namespace {

bool holds(const std::vector<qint64>& rows, qint64 rowid)
{
    return std::binary_search(rows.begin(), rows.end(), rowid);
}

void insertSorted(std::vector<qint64>& rows, qint64 rowid)
{
    const auto it = std::lower_bound(rows.begin(), rows.end(), rowid);
    // A rowid already present is not inserted again, so no duplicates arise.
    if (it == rows.end() || *it != rowid)
        rows.insert(it, rowid);
}

void eraseSorted(std::vector<qint64>& rows, qint64 rowid)
{
    const auto it = std::lower_bound(rows.begin(), rows.end(), rowid);
    if (it != rows.end() && *it == rowid)
        rows.erase(it);
}

int indexOf(const std::vector<qint64>& rows, qint64 rowid)
{
    // The position where rowid is or would be inserted, e.g. {2, 5, 9} with rowid 6 gives 2.
    return int(std::lower_bound(rows.begin(), rows.end(), rowid) - rows.begin());
}

} // namespace

void RecordCursor::reset(std::vector<qint64> all, std::optional<std::vector<qint64>> passing)
{
    all_ = std::move(all);
    passing_ = std::move(passing);
    goTo(0);
}

void RecordCursor::setPassing(std::optional<std::vector<qint64>> passing)
{
    passing_ = std::move(passing);
    goTo(0);
}

qint64 RecordCursor::currentRowid() const
{
    // A hidden record is current in place of the reachable index.
    if (hiddenRowid_)
        return hiddenRowid_;
    return cur_ >= 0 ? reachable()[cur_] : 0;
}

int RecordCursor::recNo() const
{
    const qint64 rowid = currentRowid();
    // e.g. all {3, 7, 12} with 7 current gives record number 2.
    return rowid == 0 ? 0 : indexOf(all_, rowid) + 1;
}

bool RecordCursor::first()
{
    goTo(0);
    // first() and last() set the end after goTo has cleared it, and always report a move.
    bof_ = true;
    return true;
}

bool RecordCursor::next()
{
    // From a hidden record the next reachable one stands where it would have stood.
    const int target = hiddenRowid_ ? cur_ : cur_ + 1;
    // e.g. hidden rowid 6 among reachable {2, 5, 9}: cur_ is 2, so next() goes to 9.
    if (target >= recordCount()) {
        eof_ = true;
        return false;
    }
    goTo(target);
    return true;
}

bool RecordCursor::prior()
{
    // At index 0, or with nothing reachable (cur_ is -1), prior() only marks bof.
    if (cur_ <= 0) {
        bof_ = true;
        return false;
    }
    goTo(cur_ - 1);
    return true;
}

bool RecordCursor::last()
{
    goTo(recordCount() - 1);
    eof_ = true;
    return true;
}

void RecordCursor::setRecNo(int recNo)
{
    // recNo is not checked here; the caller keeps it within 1 to allCount().
    const qint64 rowid = all_[recNo - 1];
    if (holds(reachable(), rowid))
        goTo(indexOf(reachable(), rowid));
    else
        standOnHidden(rowid);
}

bool RecordCursor::findRowid(qint64 rowid)
{
    if (!holds(reachable(), rowid))
        return false;
    goTo(indexOf(reachable(), rowid));
    return true;
}

void RecordCursor::stay()
{
    if (hiddenRowid_)
        standOnHidden(hiddenRowid_);
    else
        goTo(cur_);
}

void RecordCursor::inserted(qint64 rowid, bool passes)
{
    insertSorted(all_, rowid);
    settle(rowid, passes, false);
}

void RecordCursor::rewritten(qint64 rowid, bool passes)
{
    const qint64 old = currentRowid();
    const bool wasHidden = hiddenRowid_ != 0;
    // When the key changed, the old rowid leaves both lists before the new one enters.
    if (rowid != old) {
        eraseSorted(all_, old);
        if (passing_)
            eraseSorted(*passing_, old);
    }
    insertSorted(all_, rowid);
    settle(rowid, passes, wasHidden);
}

void RecordCursor::removed()
{
    const qint64 rowid = currentRowid();
    eraseSorted(all_, rowid);
    if (passing_)
        eraseSorted(*passing_, rowid);
    // cur_ now indexes the record that followed. goTo clamps it, so removing the last record steps
    // back one, and removing the only one leaves no current record.
    goTo(cur_);
}

void RecordCursor::settle(qint64 rowid, bool passes, bool stayHidden)
{
    if (passing_) {
        if (passes)
            insertSorted(*passing_, rowid);
        else
            eraseSorted(*passing_, rowid);
    }
    // A record reached by its number past the filter stays current after it is written.
    if (!passes && stayHidden) {
        standOnHidden(rowid);
        return;
    }
    // A passing record is found at its new place; one that fails leaves the cursor at its old
    // index, clamped to the shorter list.
    goTo(passes ? indexOf(reachable(), rowid) : std::min(cur_, recordCount() - 1));
}

void RecordCursor::goTo(int index)
{
    hiddenRowid_ = 0;
    if (reachable().empty()) {
        cur_ = -1;
        eof_ = bof_ = true;
    } else {
        cur_ = std::clamp(index, 0, recordCount() - 1);
        eof_ = bof_ = false;
    }
}

void RecordCursor::standOnHidden(qint64 rowid)
{
    hiddenRowid_ = rowid;
    // cur_ is where the hidden rowid would be inserted, which next() uses as its target.
    cur_ = indexOf(reachable(), rowid);
    eof_ = bof_ = false;
}
