#pragma once

#include "platform/FieldDataLink.h"

#include <QPlainTextEdit>

// A multi-line text box bound to a text field of a data source. The text is shown and stored
// exactly as it stands (plain text). Typing puts the record into edit mode; the text reaches the
// field when the record is posted or left.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { DataLink.setDataSource(source); }
    DataSource* dataSource() const { return DataLink.dataSource(); }
    void setDataField(const QString& name) { DataLink.setFieldName(name); }
    const QString& dataField() const { return DataLink.fieldName(); }

signals:
    // The user changed the text (a load from the field does not count).
    void textEdited();

private:
    void loadField();
    void userChanged();

    FieldDataLink DataLink;
    bool loading_ = false;
};
