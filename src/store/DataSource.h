#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Table;

// Passes a table's notifications on to the windows that show it.
class DataSource : public QObject {
    Q_OBJECT

public:
    explicit DataSource(QObject* parent = nullptr) : QObject(parent) {}

    void setDataSet(Table* table);
    Table* dataSet() const { return table_; }

    // With automatic edit on, typing into a bound control puts the table into edit state.
    void setAutoEdit(bool on) { autoEdit_ = on; }
    bool autoEdit() const { return autoEdit_; }

    // For a control about to write its field: a browsing table goes into edit state (an empty one
    // starts a new record). True when the record can be written now.
    bool edit();

signals:
    // The current record moved, the table opened or closed (fieldName empty), or a field changed.
    void dataChange(const QString& fieldName);
    void stateChange();
    // The record is about to be stored or left: bound controls write what is typed but not yet written.
    void updateData();

private:
    QPointer<Table> table_;
    bool autoEdit_ = true;
};
