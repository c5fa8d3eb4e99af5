#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Table;
enum class TableState;

// Passes a table's notifications on to the windows and controls that show it.
class DataSource : public QObject {
    Q_OBJECT

public:
    explicit DataSource(QObject* parent = nullptr) : QObject(parent) {}

    void setDataSet(Table* table);
    Table* dataSet() const { return table_; }

    // With automatic edit on (the default), the first change a bound control makes puts the table's
    // current record into edit mode.
    void setAutoEdit(bool on) { autoEdit_ = on; }
    bool autoEdit() const { return autoEdit_; }
    TableState state() const;
    // A bound control wants to change the current record: true when the record is, or now is, being
    // edited (in an empty table, a first record is started); false when the table is closed or not to
    // be edited automatically.
    bool edit();

signals:
    // The current record moved, the table opened or closed (fieldName empty), or a field changed.
    void dataChange(const QString& fieldName);
    void stateChange();
    // Bound controls write their pending changes into the record now (before a post or a move).
    void updateData();

private:
    QPointer<Table> table_;
    bool autoEdit_ = true;
};
