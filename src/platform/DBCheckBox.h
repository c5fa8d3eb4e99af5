#pragma once

#include "platform/FieldDataLink.h"

#include <QCheckBox>

// A check box bound to a boolean field of a data source: checked stores true, unchecked false, at
// once and however it was toggled (mouse, space bar or a screen reader's toggle action).
class DBCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit DBCheckBox(const QString& caption, QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { DataLink.setDataSource(source); }
    DataSource* dataSource() const { return DataLink.dataSource(); }
    void setDataField(const QString& name) { DataLink.setFieldName(name); }
    const QString& dataField() const { return DataLink.fieldName(); }

private:
    void loadField();
    void userToggled();

    FieldDataLink DataLink;
    bool loading_ = false;
};
