#include "store/DataSource.h"

#include "store/Table.h"

void DataSource::setDataSet(Table* table)
{
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    table_ = table;
    if (table_) {
        connect(table_, &Table::dataChanged, this, &DataSource::dataChange);
        connect(table_, &Table::stateChanged, this, &DataSource::stateChange);
        connect(table_, &Table::updateRecord, this, &DataSource::updateData);
    }
}

bool DataSource::edit()
{
    if (!table_ || !table_->active())
        return false;
    const TableState state = table_->state();
    if (state == TableState::Edit || state == TableState::Insert)
        return true;
    if (!autoEdit_)
        return false;
    if (table_->isEmpty())
        table_->insert();
    else
        table_->edit();
    return true;
}
