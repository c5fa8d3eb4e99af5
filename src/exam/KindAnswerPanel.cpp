/*
 * Shows the answer controls of an item that is not a choice and turns what the candidate does into
 * a response text. build makes every control once; setItem shows those of the item's kind and
 * fills them in an order drawn from the shuffle seed, and setResponse puts a stored response back
 * in them. Edits, choices, drags and moves rewrite response_ and emit responseChanged, except
 * while quiet_ is set, which the methods that fill controls hold so that filling emits nothing.
 * Matching and ordering responses hold indices into the key's own lists, so the shuffled display
 * does not change what is stored.
 */
#include "exam/KindAnswerPanel.h"

#include "platform/AccessibleText.h"
#include "store/FieldRules.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QAbstractItemView>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

constexpr int IndexRole = Qt::UserRole;

// The seed's own order of 0 .. n-1.
std::vector<int> shuffled(int n, quint32 seed)
{
    // A negative n gives an empty order, and for n of 0 or 1 the loop does not run.
    std::vector<int> order(size_t(std::max(n, 0)));
    std::iota(order.begin(), order.end(), 0);
    QRandomGenerator random(seed);
    // Each place from the end is swapped with one at or before it; the same seed always gives the
    // same order.
    for (int i = n - 1; i > 0; --i)
        std::swap(order[size_t(i)], order[random.bounded(i + 1)]);
    return order;
}

QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

std::vector<int> startingOrder(const QStringList& texts, quint32 seed)
{
    std::vector<int> order = shuffled(int(texts.size()), seed);
    // Compares texts, not indices, so two equal texts in swapped places still count as the key's
    // order.
    const auto right = [&] {
        for (size_t i = 0; i < order.size(); ++i)
            if (texts[order[i]] != texts[int(i)])
                return false;
        return true;
    };
    // Turned by one place until it is no longer right; texts all alike stay right whatever is done.
    for (int turns = 1; turns < texts.size() && right(); ++turns)
        std::rotate(order.begin(), order.begin() + 1, order.end());
    // For texts A, B, C a shuffle of 0, 1, 2 is right and turns once to 1, 2, 0, shown as B, C, A;
    // at most size minus one turns are made.
    return order;
}

QString positionName(int position, int count, const QString& text)
{
    return QStringLiteral("Position %1 of %2: %3").arg(position).arg(count).arg(accessibleText(text));
}

KindAnswerPanel::KindAnswerPanel(QWidget* parent) : QWidget(parent)
{
    build();
}

void KindAnswerPanel::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* answerRow = new QHBoxLayout;
    answerLabel = new QLabel(QStringLiteral("&Answer:"), this);
    answerEdit = new QLineEdit(this);
    answerEdit->setAccessibleName(QStringLiteral("Answer"));
    // As long as a stored answer may be: what is typed is kept in the history as it was typed.
    answerEdit->setMaxLength(MaxAnswerTextBytes / 4);
    answerLabel->setBuddy(answerEdit);
    answerRow->addWidget(answerLabel);
    answerRow->addWidget(answerEdit, 1);
    column->addLayout(answerRow);
    // setText from setResponse fires this too; quiet_ keeps that from being sent back as a new
    // response.
    connect(answerEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (quiet_)
            return;
        response_ = text;
        emit responseChanged(text);
    });

    auto* matchGrid = new QGridLayout;
    matchGrid->setHorizontalSpacing(12);
    // Each list beside its text; a long text wraps rather than pushing the lists out of sight.
    matchGrid->setColumnStretch(1, 1);
    // Every one of the MaxPairs rows is made here once; setItem hides those an item does not use.
    for (int i = 0; i < MaxPairs; ++i) {
        leftLabels[i] = plainLabel(this);
        matchBoxes[i] = new QComboBox(this);
        matchBoxes[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        matchBoxes[i]->setMinimumContentsLength(12);
        matchGrid->addWidget(leftLabels[i], i, 0, Qt::AlignVCenter);
        matchBoxes[i]->setMaximumWidth(480);
        matchGrid->addWidget(matchBoxes[i], i, 1, Qt::AlignLeft | Qt::AlignVCenter);
        // Fires also as setItem clears and fills the box and as setResponse sets it; matchChanged
        // ignores those under quiet_.
        connect(matchBoxes[i], &QComboBox::currentIndexChanged, this, [this] { matchChanged(); });
        // A screen reader picks a text by selecting it in the open list, which alone would choose
        // nothing; so a text selected there is chosen at once. The mouse and the keys move the list's
        // current row with the selection, and choose only as the list always has (a click, Enter):
        // looked at once both have changed, they are told apart from a selection made on its own.
        QComboBox* box = matchBoxes[i];
        connect(
            box->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [box] {
                const QModelIndexList selected = box->view()->selectionModel()->selectedIndexes();
                // A selection that changes while the list is closed, or that clears, chooses
                // nothing.
                if (!box->view()->isVisible() || selected.isEmpty())
                    return;
                const int row = selected.front().row();
                // With row 2 chosen and a screen reader selecting row 4 while the view's current
                // row stays 2, row 4 is chosen; a key press moving both current row and selection
                // to 4 chooses nothing here.
                if (row != box->view()->currentIndex().row() && row != box->currentIndex())
                    box->setCurrentIndex(row);
            },
            Qt::QueuedConnection);
    }
    column->addLayout(matchGrid);

    orderLabel = plainLabel(this);
    orderLabel->setText(QStringLiteral("Put these in order, the first at the top (Ctrl+Up and Ctrl+Down move the "
                                       "selected one):"));
    column->addWidget(orderLabel);
    auto* orderRow = new QHBoxLayout;
    orderList = new QListWidget(this);
    orderList->setAccessibleName(QStringLiteral("Order"));
    orderList->setSelectionMode(QAbstractItemView::SingleSelection);
    orderList->setDragDropMode(QAbstractItemView::InternalMove);
    orderList->setDefaultDropAction(Qt::MoveAction);
    // No scroll bar: showOrder makes the list tall enough for all its rows.
    orderList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // eventFilter takes Ctrl+Up and Ctrl+Down to move the selected text.
    orderList->installEventFilter(this);
    orderLabel->setBuddy(orderList);
    auto* buttons = new QVBoxLayout;
    moveUpButton = new QPushButton(QStringLiteral("Move &Up"), this);
    moveDownButton = new QPushButton(QStringLiteral("Move &Down"), this);
    for (QPushButton* b : {moveUpButton, moveDownButton}) {
        // Not auto-default: in a dialog, focusing one would otherwise make it the button Enter
        // presses.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    orderRow->addWidget(orderList, 1);
    orderRow->addLayout(buttons);
    column->addLayout(orderRow);
    connect(moveUpButton, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(moveDownButton, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(orderList, &QListWidget::itemSelectionChanged, this, [this] { updateMoveButtons(); });
    connect(orderList, &QListWidget::currentRowChanged, this, [this] { updateMoveButtons(); });
    // A text dragged to another place.
    connect(orderList->model(), &QAbstractItemModel::rowsMoved, this, [this] { orderChanged(); });

    yourAnswerLabel = plainLabel(this);
    keyLabel = plainLabel(this);
    column->addWidget(yourAnswerLabel);
    column->addWidget(keyLabel);
    for (QLabel* label : {yourAnswerLabel, keyLabel})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void KindAnswerPanel::setItem(const ItemKey& key, quint32 shuffle)
{
    key_ = key;
    // Only short answer and numerical items show the edit.
    const bool typed = key.kind == ItemKind::ShortAnswer || key.kind == ItemKind::Numerical;
    answerLabel->setVisible(typed);
    answerEdit->setVisible(typed);
    answerEdit->setAccessibleDescription(key.kind == ItemKind::Numerical ? QStringLiteral("a number") : QString());

    const bool matching = key.kind == ItemKind::Matching;
    const QStringList rights = matchRights(key);
    // The right texts are shuffled once per item, and every box lists them in that same order,
    // each with its index into rights as its data.
    const std::vector<int> rightOrder = shuffled(int(rights.size()), shuffle);
    quiet_ = true;
    for (int i = 0; i < MaxPairs; ++i) {
        const bool shown = matching && i < int(key.pairs.size());
        leftLabels[i]->setVisible(shown);
        matchBoxes[i]->setVisible(shown);
        if (!shown)
            continue;
        const QString& left = key.pairs[size_t(i)].left;
        leftLabels[i]->setText(left);
        leftLabels[i]->setAccessibleName(accessibleText(left));
        matchBoxes[i]->setAccessibleName(QStringLiteral("Match for: ") + accessibleText(left));
        matchBoxes[i]->clear();
        // The first entry is the blank one with data -1, meaning nothing chosen for this left
        // text.
        matchBoxes[i]->addItem(QString(), -1);
        for (int r : rightOrder)
            matchBoxes[i]->addItem(rights[r], r);
    }
    quiet_ = false;

    const bool ordering = key.kind == ItemKind::Ordering;
    for (QWidget* w : std::initializer_list<QWidget*>{orderLabel, orderList, moveUpButton, moveDownButton})
        w->setVisible(ordering);
    // Kept so that setResponse can show the starting order again when a stored response does not
    // fit the item.
    shuffledOrder_ = ordering ? startingOrder(key.order, shuffle) : std::vector<int>();
    // The list has its rows, and so its height, before the panel is measured.
    quiet_ = true;
    showOrder(shuffledOrder_);
    quiet_ = false;
}

void KindAnswerPanel::setResponse(const QString& response)
{
    response_ = response;
    quiet_ = true;
    switch (key_.kind) {
    case ItemKind::ShortAnswer:
    case ItemKind::Numerical:
        if (answerEdit->text() != response)
            answerEdit->setText(response);
        break;
    case ItemKind::Matching: {
        // A response with fewer indices than pairs leaves the rest blank, and an index no box
        // holds selects the blank entry at row 0.
        const std::vector<int> chosen = indicesFromText(response);
        for (int i = 0; i < int(key_.pairs.size()) && i < MaxPairs; ++i) {
            const int right = i < int(chosen.size()) ? chosen[size_t(i)] : -1;
            const int at = matchBoxes[i]->findData(right);
            matchBoxes[i]->setCurrentIndex(at < 0 ? 0 : at);
        }
        break;
    }
    case ItemKind::Ordering: {
        std::vector<int> order = indicesFromText(response);
        // A stored order is used only when it names as many places as the key has texts; otherwise
        // the starting order is shown.
        showOrder(order.size() == size_t(key_.order.size()) ? order : shuffledOrder_);
        break;
    }
    case ItemKind::Choice:
        break;
    }
    quiet_ = false;
    updateMoveButtons();
}

void KindAnswerPanel::setReviewing(bool reviewing)
{
    reviewing_ = reviewing;
    answerEdit->setReadOnly(reviewing);
    // Dragging is turned off while reviewing; moveSelected and updateMoveButtons check reviewing_
    // for the buttons and keys.
    orderList->setDragDropMode(reviewing ? QAbstractItemView::NoDragDrop : QAbstractItemView::InternalMove);
    updateMoveButtons();
}

void KindAnswerPanel::showKey(bool key, bool yourAnswer)
{
    // An unanswered response reads "no answer" rather than being put in words.
    const QString words = isAnswered(key_, response_) ? responseInWords(key_, response_) : QStringLiteral("no answer");
    yourAnswerLabel->setText(QStringLiteral("Your answer: ") + words);
    yourAnswerLabel->setAccessibleName(accessibleText(yourAnswerLabel->text()));
    yourAnswerLabel->setVisible(yourAnswer);
    keyLabel->setText(QStringLiteral("Correct answer: ") + keyInWords(key_));
    keyLabel->setAccessibleName(accessibleText(keyLabel->text()));
    keyLabel->setVisible(key);
}

QWidget* KindAnswerPanel::firstControl() const
{
    switch (key_.kind) {
    case ItemKind::Matching:
        return matchBoxes[0];
    case ItemKind::Ordering:
        return orderList;
    default:
        return answerEdit;
    }
}

int KindAnswerPanel::heightAt(int width) const
{
    QLayout* l = layout();
    // Invalidated first so the height counts the rows and texts shown since the layout last
    // measured them.
    l->invalidate();
    return l->hasHeightForWidth() ? l->totalHeightForWidth(width) : l->totalSizeHint().height();
}

QStringList KindAnswerPanel::shownTexts() const
{
    QStringList texts;
    // Every box lists the same texts in the same order, so the first box gives them, past its
    // blank entry 0.
    if (key_.kind == ItemKind::Matching)
        for (int i = 1; i < matchBoxes[0]->count(); ++i)
            texts << matchBoxes[0]->itemText(i);
    if (key_.kind == ItemKind::Ordering)
        for (int row = 0; row < orderList->count(); ++row)
            texts << orderList->item(row)->text();
    return texts;
}

void KindAnswerPanel::showOrder(const std::vector<int>& order)
{
    // The rows stay and take their new texts: a screen reader keeps its hold on each row.
    const int count = int(order.size());
    // Extra rows are deleted from the end and missing ones added blank, so rows already there are
    // kept.
    while (orderList->count() > count)
        delete orderList->takeItem(orderList->count() - 1);
    while (orderList->count() < count)
        orderList->addItem(QString());
    for (int place = 0; place < count; ++place) {
        const int index = order[size_t(place)];
        // An index outside the key's texts shows as an empty row and still keeps its index.
        const QString text = index >= 0 && index < key_.order.size() ? key_.order[index] : QString();
        QListWidgetItem* item = orderList->item(place);
        item->setText(text);
        item->setData(IndexRole, index);
        item->setData(Qt::AccessibleTextRole, positionName(place + 1, count, text));
    }
    // The first row's height times the count plus the frame: 4 rows of 20 px in a 1 px frame give
    // 82 px.
    const int rowHeight = count > 0 ? orderList->sizeHintForRow(0) : 0;
    orderList->setFixedHeight(rowHeight * count + 2 * orderList->frameWidth());
}

int KindAnswerPanel::selectedRow() const
{
    // A screen reader selects a row without making it the current one.
    const QList<QListWidgetItem*> selected = orderList->selectedItems();
    return selected.isEmpty() ? orderList->currentRow() : orderList->row(selected.front());
}

void KindAnswerPanel::moveSelected(int step)
{
    const int from = selectedRow();
    const int to = from + step;
    // Nothing moves while reviewing, with no row selected, or past either end of the list.
    if (reviewing_ || from < 0 || to < 0 || to >= orderList->count())
        return;
    std::vector<int> order;
    for (int row = 0; row < orderList->count(); ++row)
        order.push_back(orderList->item(row)->data(IndexRole).toInt());
    // The indices are swapped and showOrder rewrites the texts in place, rather than moving list
    // rows.
    std::swap(order[size_t(from)], order[size_t(to)]);
    quiet_ = true;
    showOrder(order);
    // The moved text stays selected, so pressing again moves it one more place.
    orderList->setCurrentRow(to);
    quiet_ = false;
    // Called after quiet_ is cleared, so this move is reported once.
    orderChanged();
}

void KindAnswerPanel::orderChanged()
{
    if (quiet_)
        return;
    std::vector<int> order;
    const int count = orderList->count();
    for (int row = 0; row < count; ++row) {
        QListWidgetItem* item = orderList->item(row);
        order.push_back(item->data(IndexRole).toInt());
        // Rows moved by a drag still carry their old position names, so all are renumbered.
        item->setData(Qt::AccessibleTextRole, positionName(row + 1, count, item->text()));
    }
    // The response lists, top to bottom, each row's index into the key's texts.
    response_ = indicesText(order);
    updateMoveButtons();
    emit responseChanged(response_);
}

void KindAnswerPanel::matchChanged()
{
    if (quiet_)
        return;
    response_ = response();
    emit responseChanged(response_);
}

QString KindAnswerPanel::response() const
{
    std::vector<int> chosen;
    bool any = false;
    for (int i = 0; i < int(key_.pairs.size()) && i < MaxPairs; ++i) {
        chosen.push_back(matchBoxes[i]->currentData().toInt());
        any = any || chosen.back() >= 0;
    }
    // Nothing chosen is no response at all.
    return any ? indicesText(chosen) : QString();
}

void KindAnswerPanel::updateMoveButtons()
{
    const int row = selectedRow();
    // Up needs a row above, Down a row below; both are off while reviewing or with no row
    // selected.
    moveUpButton->setEnabled(!reviewing_ && row > 0);
    moveDownButton->setEnabled(!reviewing_ && row >= 0 && row + 1 < orderList->count());
}

bool KindAnswerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == orderList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl alone: with Shift or Alt also held, the key goes on to the list as usual.
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            moveSelected(key->key() == Qt::Key_Up ? -1 : 1);
            // Consumed so the list does not also move its current row.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
