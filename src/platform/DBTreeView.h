#pragma once

#include <QIcon>
#include <QPointer>
#include <QTreeWidget>

#include <vector>

class DataSource;

// A tree that lists the records of a data source's table by their Q_ID, in the table's order.
// Choosing a node (by mouse or key) makes its record current; the node of the current record is
// selected whenever the table moves.
class DBTreeView : public QTreeWidget {
    Q_OBJECT

public:
    explicit DBTreeView(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setItemIcon(const QIcon& icon) { icon_ = icon; }

private:
    void refresh();
    void goTo(QTreeWidgetItem* item);

    QPointer<DataSource> source_;
    QIcon icon_;
    std::vector<qint64> shown_;
};
