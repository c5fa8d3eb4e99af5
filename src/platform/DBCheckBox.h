#pragma once

#include <QCheckBox>

class DataSource;
class FieldLink;

// A check box bound to a boolean field: checked stores true, unchecked false, at once, however it
// was toggled (mouse, space bar or a screen reader's action).
class DBCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit DBCheckBox(const QString& caption, QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const QString& name);

private:
    void showField();

    FieldLink* link_;
    bool showing_ = false;
};
