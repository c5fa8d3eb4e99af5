/*
 * Connects a control to one named field of a DataSource's table and relays the source's record
 * signals to it. setDataSource and setFieldName rewire the link and then ask the control to show
 * the field afresh. edit() marks a pending change once the source agrees to edit. updateRecord
 * runs on the source's updateData and asks for a write only while a change is pending.
 */
#include "platform/FieldDataLink.h"

#include "store/DataSource.h"

#include <QScopedValueRollback>

FieldDataLink::FieldDataLink(QObject* parent) : QObject(parent) {}

void FieldDataLink::setDataSource(DataSource* source)
{
    // Only the old source's connections to this link are dropped, so switching sources never
    // delivers its signals twice.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::dataChange, this, &FieldDataLink::recordChanged);
        connect(source_, &DataSource::updateData, this, &FieldDataLink::updateRecord);
    }
    recordChanged(QString());
}

void FieldDataLink::setFieldName(const QString& name)
{
    fieldName_ = name;
    recordChanged(QString());
}

std::optional<Field> FieldDataLink::field() const
{
    Table* table = source_ ? source_->dataSet() : nullptr;
    if (!table || !table->active() || fieldName_.isEmpty())
        return std::nullopt;
    return table->findField(fieldName_);
}

bool FieldDataLink::edit()
{
    if (!field() || !source_->edit())
        return false;
    modified_ = true;
    return true;
}

void FieldDataLink::updateRecord()
{
    if (!modified_ || !field())
        return;
    // The control's own write comes back as a change of this field; it already shows it.
    const QScopedValueRollback<bool> updating(updating_, true);
    emit updateData();
    modified_ = false;
}

void FieldDataLink::recordChanged(const QString& fieldName)
{
    if (updating_)
        return;
    // An empty name means the whole record changed. A named change reaches the control only for
    // this field, compared without case, so "NAME" matches "Name".
    if (!fieldName.isEmpty() && fieldName.compare(fieldName_, Qt::CaseInsensitive) != 0)
        return;
    // A moved, cancelled or reloaded record replaces whatever the control held.
    modified_ = false;
    emit dataChange();
}
