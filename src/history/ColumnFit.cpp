/*
 * Sizes the columns of a tree list to fit their texts while measuring each distinct text in a
 * column only once. fitColumnsToTexts does the measuring at once. fitColumnsWhenShown does the
 * same through one FitOnShow child object per list. That object either fits the columns straight
 * away or sets its owed_ flag and fits them on the list's next Show event.
 */
#include "history/ColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>

#include <unordered_set>

void fitColumnsToTexts(QTreeWidget* list)
{
    // As the list's own measure does: the style may still change the font.
    list->ensurePolished();
    const QAbstractItemModel* model = list->model();
    for (int c = 0; c < list->columnCount(); ++c) {
        // The header's size hint is the starting width, so a column never ends up narrower than
        // its heading unless the header is hidden.
        int width = list->header()->isHidden() ? 0 : list->header()->sectionSizeHint(c);
        std::unordered_set<QString> measured;
        for (int row = 0; row < model->rowCount(); ++row) {
            // A row spanned across all columns is skipped, because its text does not sit in this
            // column.
            if (list->isFirstColumnSpanned(row, QModelIndex()))
                continue;
            const QModelIndex index = model->index(row, c);
            // insert reports true only for a text not seen yet in this column, so 1,000 rows
            // holding three distinct texts cost three measurements.
            if (measured.insert(index.data().toString()).second)
                width = std::max(width, list->sizeHintForIndex(index).width());
        }
        list->header()->resizeSection(c, width);
    }
}

namespace {

// Fits its list's columns now, or the next time the list is shown when it is out of view.
class FitOnShow : public QObject {
public:
    // Parenting the filter to the list ties its lifetime to the list, and the filter watches only
    // that list's events.
    explicit FitOnShow(QTreeWidget* list) : QObject(list), list_(list) { list->installEventFilter(this); }

    void request()
    {
        // Being visible to its own window is false for a list on a tab in the back, even when the
        // window itself is showing.
        owed_ = !list_->isVisibleTo(list_->window());
        if (!owed_)
            fitColumnsToTexts(list_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == list_ && event->type() == QEvent::Show && owed_) {
            owed_ = false;
            fitColumnsToTexts(list_);
        }
        // Returning false passes the Show event on to the list unchanged.
        return false;
    }

private:
    QTreeWidget* list_;
    bool owed_ = false;
};

} // namespace

void fitColumnsWhenShown(QTreeWidget* list)
{
    FitOnShow* fit = nullptr;
    // Reusing a FitOnShow found among the list's children means repeated calls never stack up
    // event filters.
    for (QObject* child : list->children())
        if (!fit)
            fit = dynamic_cast<FitOnShow*>(child);
    if (!fit)
        fit = new FitOnShow(list);
    fit->request();
}
