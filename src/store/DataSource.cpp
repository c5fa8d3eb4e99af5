/*
 * Binds one Table to the controls that show it and relays its signals as this object's own. edit()
 * decides when a control's change may put the record into edit or insert mode.
 */
#include "store/DataSource.h"

#include "store/Table.h"

void DataSource::setDataSet(Table* table)
{
    // Every connection from the old table to this object is removed, so a table no longer shown
    // sends nothing here.
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    table_ = table;
    if (table_) {
        connect(table_, &Table::dataChanged, this, &DataSource::dataChange);
        connect(table_, &Table::stateChanged, this, &DataSource::stateChange);
        connect(table_, &Table::updateRecord, this, &DataSource::updateData);
    }
}

TableState DataSource::state() const
{
    return table_ ? table_->state() : TableState::Inactive;
}

bool DataSource::edit()
{
    switch (state()) {
    case TableState::Edit:
    case TableState::Insert:
        return true;
    case TableState::Browse:
        // In Browse with autoEdit off, the change is refused. An empty table gets a first record
        // inserted, a non-empty one at recNo() 0 is refused, and any other record is edited.
        if (!autoEdit_)
            return false;
        // Editing an empty table starts its first record.
        if (table_->isEmpty())
            table_->insert();
        else if (table_->recNo() == 0)
            return false;
        else
            table_->edit();
        return true;
    case TableState::Inactive:
        break;
    }
    return false;
}
