/*
 * Forwards the source's updateData unchanged and narrows dataChange to whole-record changes or
 * this field, compared without case. The link keeps no flag for pending edits, so the control
 * itself decides what to write.
 */
#include "platform/FieldLink.h"

#include "store/DataSource.h"

void FieldLink::setDataSource(DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::dataChange, this, [this](const QString& fieldName) {
            if (fieldName.isEmpty() || fieldName.compare(field_, Qt::CaseInsensitive) == 0)
                emit dataChange();
        });
        connect(source_, &DataSource::updateData, this, &FieldLink::updateData);
    }
    emit dataChange();
}

void FieldLink::setDataField(const QString& name)
{
    field_ = name;
    emit dataChange();
}

std::optional<Field> FieldLink::field() const
{
    Table* table = source_ ? source_->dataSet() : nullptr;
    if (!table || !table->active() || field_.isEmpty())
        return std::nullopt;
    return table->findField(field_);
}

bool FieldLink::edit()
{
    // Fails without a source or bound field before the source is ever asked to edit.
    return source_ && field() && source_->edit();
}
