#pragma once

#include <QPointer>
#include <QWidget>

class DataSource;
class QToolButton;

// The record navigator: first, prior, next and last record of the table behind a data source.
// Each button is a real, focusable button with an accessible name; moving away from an edited
// record stores it, as every move does.
class DBNavigator : public QWidget {
    Q_OBJECT

public:
    explicit DBNavigator(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);

    QToolButton* FirstBtn = nullptr;
    QToolButton* PriorBtn = nullptr;
    QToolButton* NextBtn = nullptr;
    QToolButton* LastBtn = nullptr;

private:
    void enableButtons();

    QPointer<DataSource> source_;
};
