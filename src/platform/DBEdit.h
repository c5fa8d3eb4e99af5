#pragma once

#include <QLineEdit>

class DataSource;
class FieldLink;

// A one-line edit box bound to a text field. What is typed is written into the record when the box
// loses the focus and before the record is stored or left, so nothing typed is lost by moving on.
class DBEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const QString& name);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void writePending();

    FieldLink* link_;
    bool pending_ = false;
};
