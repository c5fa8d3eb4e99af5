#pragma once

#include "store/DataSource.h"
#include "store/Table.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

// Binds one control to one field of the table behind a data source: it tells the control when to
// show the field afresh and when to write what the user typed, and starts the edit that typing needs.
class FieldLink : public QObject {
    Q_OBJECT

public:
    explicit FieldLink(QObject* parent = nullptr) : QObject(parent) {}

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    void setDataField(const QString& name);
    const QString& dataField() const { return field_; }

    // The bound field of the current record; none while the table is closed or lacks the field.
    std::optional<Field> field() const;
    // For a control the user changes: puts the table into edit state when automatic edit allows it.
    // False when the field cannot be written now; the control then shows the field again.
    bool edit();

signals:
    void dataChange(); // the record moved, the table opened or closed, or this field changed
    void updateData(); // the record is about to be stored or left: write what is pending

private:
    QPointer<DataSource> source_;
    QString field_;
};
