/*
 * Mirrors the table's key list as flat top-level items and follows the current record both ways.
 * refresh rebuilds the items only when the keys differ from shown_, then selects the node of the
 * current Q_ID. goTo moves the table to the chosen node's key and calls refresh. Signals are
 * blocked during refresh, so setting the current item there does not call goTo again.
 */
#include "platform/DBTreeView.h"

#include "platform/Handlers.h"
#include "store/DataSource.h"
#include "store/Table.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include <algorithm>

DBTreeView::DBTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { goTo(item); });
}

void DBTreeView::setDataSource(DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::dataChange, this, [this](const QString& fieldName) {
            // Only a change that names no field, or names Q_ID, leads to a refresh; other field
            // edits leave the tree as it is.
            if (fieldName.isEmpty() || fieldName.compare(QLatin1String("Q_ID"), Qt::CaseInsensitive) == 0)
                refresh();
        });
        connect(source_, &DataSource::stateChange, this, [this] { refresh(); });
    }
    refresh();
}

void DBTreeView::refresh()
{
    const QSignalBlocker block(this);
    Table* table = source_ ? source_->dataSet() : nullptr;
    if (!table || !table->active()) {
        clear();
        shown_.clear();
        return;
    }
    const std::vector<qint64>& keys = table->keyValues();
    // Rebuilding only when the key list differs keeps the existing items when just the current
    // record moves.
    if (keys != shown_) {
        clear();
        shown_ = keys;
        QList<QTreeWidgetItem*> items;
        items.reserve(int(keys.size()));
        for (qint64 key : keys) {
            auto* item = new QTreeWidgetItem(QStringList(QString::number(key)));
            item->setIcon(0, icon_);
            item->setData(0, Qt::UserRole, key);
            items << item;
        }
        addTopLevelItems(items);
    }
    // A record being added has no node yet.
    QTreeWidgetItem* current = nullptr;
    if (table->state() != TableState::Insert && !keys.empty()) {
        const qint64 id = table->fieldByName(QStringLiteral("Q_ID")).asInteger();
        // lower_bound needs the keys in ascending order; with keys [3, 7, 9] and Q_ID 7, the
        // second node is found.
        const auto at = std::lower_bound(keys.begin(), keys.end(), id);
        if (at != keys.end() && *at == id)
            current = topLevelItem(int(at - keys.begin()));
    }
    setCurrentItem(current);
    // When no node matches, nothing stays selected, so no row looks current.
    if (!current)
        clearSelection();
}

void DBTreeView::goTo(QTreeWidgetItem* item)
{
    Table* table = source_ ? source_->dataSet() : nullptr;
    if (!item || !table || !table->active())
        return;
    // The key stored in the item's UserRole is the one the table is asked to find.
    runGuarded([&] { table->findKey(item->data(0, Qt::UserRole).toLongLong()); });
    // Whether the move happened or failed, the selection shows the record that is current.
    refresh();
}
