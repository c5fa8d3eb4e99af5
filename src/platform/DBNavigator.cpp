/*
 * Builds four tool buttons, each drawn by arrowIcon and tied to one Table move, and keeps them in
 * step with the data source's dataChange and stateChange signals. A click calls its move on the
 * source's current table, if there is one, through guarded. The buttons start disabled.
 * enableButtons then decides each one from the active and empty state, the record number, the
 * record count and whether a record is being inserted.
 */
#include "platform/DBNavigator.h"

#include "platform/Handlers.h"
#include "store/DataSource.h"
#include "store/Table.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

enum class Arrow { First, Prior, Next, Last };

// A black triangle, with a bar at its point for first and last.
QIcon arrowIcon(Arrow arrow)
{
    // The pixmap is filled transparent first, so only the triangle and bar show on the button.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const bool left = arrow == Arrow::First || arrow == Arrow::Prior;
    if (left)
        p.drawPolygon(QPolygonF({QPointF(5, 8), QPointF(11, 3), QPointF(11, 13)}));
    else
        p.drawPolygon(QPolygonF({QPointF(11, 8), QPointF(5, 3), QPointF(5, 13)}));
    if (arrow == Arrow::First)
        p.drawRect(QRectF(3, 3, 2, 10));
    if (arrow == Arrow::Last)
        p.drawRect(QRectF(11, 3, 2, 10));
    return QIcon(pixmap);
}

} // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Navigator"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The reference member lets the loop write each new button into its public pointer.
    const struct {
        QToolButton*& button;
        Arrow arrow;
        const char* name;
        void (Table::*move)();
    } buttons[] = {{FirstBtn, Arrow::First, "First record", &Table::first},
                   {PriorBtn, Arrow::Prior, "Prior record", &Table::prior},
                   {NextBtn, Arrow::Next, "Next record", &Table::next},
                   {LastBtn, Arrow::Last, "Last record", &Table::last}};
    for (const auto& b : buttons) {
        b.button = new QToolButton(this);
        b.button->setIcon(arrowIcon(b.arrow));
        b.button->setAccessibleName(QString::fromLatin1(b.name));
        b.button->setToolTip(QString::fromLatin1(b.name));
        b.button->setFocusPolicy(Qt::StrongFocus);
        b.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b.button->setEnabled(false);
        row->addWidget(b.button);
        // The move is copied out so that the lambda holds it by value: the buttons array and its
        // entries end with the constructor, while the connection outlives it.
        const auto move = b.move;
        connect(b.button, &QToolButton::clicked, this, guarded([this, move] {
                    // This is checked at click time, because the source can be replaced or
                    // destroyed after the button is built; the QPointer then reads null.
                    if (source_ && source_->dataSet())
                        (source_->dataSet()->*move)();
                }));
    }
}

void DBNavigator::setDataSource(DataSource* source)
{
    // Drops every connection from the old source to this widget, so that its signals stop reaching
    // enableButtons.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::dataChange, this, [this] { enableButtons(); });
        connect(source_, &DataSource::stateChange, this, [this] { enableButtons(); });
    }
    enableButtons();
}

void DBNavigator::enableButtons()
{
    const Table* table = source_ ? source_->dataSet() : nullptr;
    // A missing, inactive or empty table disables all four buttons.
    const bool active = table && table->active() && !table->isEmpty();
    // A new record has no place yet: every move is open from it.
    const int recNo = active ? table->recNo() : 0;
    const bool inserting = active && table->state() == TableState::Insert;
    // For example, at record 1 of 3, First and Prior are off and Next and Last are on; at record 3
    // of 3 it is the reverse; a single record disables all four unless it is being inserted.
    const bool up = active && (inserting || recNo > 1);
    const bool down = active && (inserting || recNo < table->recordCount());
    FirstBtn->setEnabled(up);
    PriorBtn->setEnabled(up);
    NextBtn->setEnabled(down);
    LastBtn->setEnabled(down);
}
