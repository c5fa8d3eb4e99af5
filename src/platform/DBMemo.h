#pragma once

#include <QPlainTextEdit>

class DataSource;
class FieldLink;

// A plain-text memo bound to a text field; written into the record as DBEdit is.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const QString& name);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void writePending();

    FieldLink* link_;
    bool pending_ = false;
    bool showing_ = false;
};
