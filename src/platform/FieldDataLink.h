#pragma once

#include "store/DataSource.h"
#include "store/Table.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

// Binds one control to one field of a data source: the control shows the field of the current
// record, its first change by the user puts the record into edit mode (the data source's automatic
// edit), and what it holds is written into the record before the table posts or moves on, so that
// nothing typed is lost. A data-aware control owns one link and answers its two requests:
//   dataChange  show field() now (the record moved, was cancelled or the field changed elsewhere);
//   updateData  write the control's value into field() now.
// The control calls edit() when the user changes it and keeps the change only when it returns true.
class FieldDataLink : public QObject {
    Q_OBJECT

public:
    explicit FieldDataLink(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }

    // The bound field of the current record; none while the table is closed or lacks the field.
    std::optional<Field> field() const;

    // The user changed the control: puts the record into edit mode if need be and remembers that the
    // control holds a change. False when the record cannot be edited; the control then shows the
    // field again.
    bool edit();
    bool isModified() const { return modified_; }
    // Writes the control's pending change into the record now.
    void updateRecord();

signals:
    void dataChange();
    void updateData();

private:
    void recordChanged(const QString& fieldName);

    QPointer<DataSource> source_;
    QString fieldName_;
    bool modified_ = false;
    bool updating_ = false;
};
