#pragma once

#include "platform/FieldDataLink.h"

#include <QLineEdit>

// A one-line edit box bound to a text field of a data source, the memo's one-line sibling: the text
// is shown and stored exactly as it stands; typing puts the record into edit mode; the text reaches
// the field when the record is posted or left.
class DBEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { DataLink.setDataSource(source); }
    DataSource* dataSource() const { return DataLink.dataSource(); }
    void setDataField(const QString& name) { DataLink.setFieldName(name); }
    const QString& dataField() const { return DataLink.fieldName(); }

private:
    void loadField();
    void userChanged(const QString& typed);

    FieldDataLink DataLink;
};
