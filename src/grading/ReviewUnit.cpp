/*
 * TReviewForm lays out the legends, the filter box, the item grid and the Go/Return buttons.
 * ItemReview fills it through clearRows, addItemRow and fitCells. Each row carries its 1-based
 * record number in Qt::UserRole and its spoken text in Qt::AccessibleTextRole. Going to an item,
 * by button, double click or Enter, moves the session's current set to that record and accepts.
 * Retake stores the listed record numbers and accepts. A filter change or a study sheet request is
 * passed out as a signal. Every close goes through done, which disables Go again.
 */
#include "grading/ReviewUnit.h"

#include "exam/ExamSession.h"
#include "grading/ItemIcons.h"
#include "platform/Handlers.h"
#include "platform/Look.h"
#include "platform/TitleBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least cell width and the fixed row height of the item grid. fitCells only widens cells
// beyond MinCellWidth.
constexpr int MinCellWidth = 104;
constexpr int CellHeight = 20;
constexpr int CellBorder = 1; // the grid line at each cell's right

} // namespace

TReviewForm::TReviewForm(ExamSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ImageList1(itemIcons()),
      session_(session)
{
    setWindowTitle(QStringLiteral("Items Review"));
    keepTitleBarBare(this);
    setFixedSize(442, 372);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);

    // Panel5 is for the running exam and Panel4 for the graded one; Panel4 starts hidden, and
    // ItemReview swaps them.
    Panel5 = newLegend(
        {{IconIncomplete, " - incomplete   "}, {IconComplete, " - complete   "}, {IconMarked, " - marked   "}});
    Panel4 = newLegend({{IconIncorrect, " - incorrect item   "}, {IconComplete, " - correct item   "}});
    Panel4->hide();
    layout->addWidget(Panel5);
    layout->addWidget(Panel4);

    auto* filterRow = new QHBoxLayout;
    showBox = new QComboBox(this);
    showBox->setAccessibleName(QStringLiteral("Show"));
    auto* showLabel = new QLabel(QStringLiteral("S&how:"), this);
    // The buddy lets Alt+H move focus to the filter box.
    showLabel->setBuddy(showBox);
    retakeButton = new QPushButton(QStringLiteral("Re&take these items"), this);
    // Retake and study sheet stay hidden until resetFilter shows them in review mode.
    retakeButton->hide();
    studySheetButton = new QPushButton(QStringLiteral("Print Study &Sheet..."), this);
    studySheetButton->hide();
    filterRow->addWidget(showLabel);
    filterRow->addWidget(showBox);
    filterRow->addStretch();
    filterRow->addWidget(retakeButton);
    filterRow->addWidget(studySheetButton);
    layout->addLayout(filterRow);

    ListView1 = new QListWidget(this);
    ListView1->setAccessibleName(QStringLiteral("Items"));
    ListView1->setViewMode(QListView::ListMode);
    ListView1->setFlow(QListView::TopToBottom);
    // A top-to-bottom flow with wrapping fills one column, then starts the next.
    ListView1->setWrapping(true); // columns top to bottom, then left to right
    ListView1->setResizeMode(QListView::Adjust);
    ListView1->setIconSize(QSize(16, 16));
    // A fixed grid gives every cell the same size; fitCells widens it after each fill.
    ListView1->setGridSize(QSize(MinCellWidth, CellHeight));
    ListView1->setUniformItemSizes(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setMouseTracking(true);
    ListView1->setStyleSheet(QStringLiteral(
        "QListWidget::item { border-right: 1px solid #c8c8c8; border-bottom: 1px solid #c8c8c8; }"
        "QListWidget::item:hover { background: #dde6ff; }"
        "QListWidget::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    // The filter catches Enter on the list; see eventFilter.
    ListView1->installEventFilter(this);
    layout->addWidget(ListView1, 1);

    auto* buttons = new QWidget(this);
    buttons->setFixedHeight(36);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 3, 0, 3);
    BitBtn2 = new QPushButton(QStringLiteral("&Go to the selected question"), buttons);
    BitBtn2->setFixedSize(309, 30);
    BitBtn2->setEnabled(false);
    BitBtn1 = new QPushButton(QStringLiteral("&Return"), buttons);
    BitBtn1->setFixedSize(121, 30);
    row->addWidget(BitBtn2);
    row->addStretch();
    row->addWidget(BitBtn1);
    layout->addWidget(buttons);

    connect(ListView1, &QListWidget::itemSelectionChanged, this, guarded([this] { ListView1SelectItem(); }));
    connect(ListView1, &QListWidget::itemDoubleClicked, this, guarded([this] { ListView1DblClick(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    // activated fires only on a user's choice, not on the setCurrentIndex in resetFilter, so
    // resetting emits no filterChanged.
    connect(showBox, QOverload<int>::of(&QComboBox::activated), this, guarded([this] { showBoxChange(); }));
    connect(retakeButton, &QPushButton::clicked, this, guarded([this] { retakeButtonClick(); }));
    connect(studySheetButton, &QPushButton::clicked, this, guarded([this] { studySheetButtonClick(); }));
}

TReviewForm::~TReviewForm() = default;

QWidget* TReviewForm::newLegend(const std::initializer_list<std::pair<int, const char*>>& entries)
{
    auto* legend = new QWidget(this);
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    for (const auto& [icon, text] : entries) {
        auto* picture = new QLabel(legend);
        picture->setPixmap(ImageList1[icon].pixmap(16, 16));
        auto* caption = new QLabel(QString::fromLatin1(text), legend);
        caption->setTextFormat(Qt::PlainText);
        // " - incomplete   " is trimmed to "- incomplete", and mid(2) leaves "incomplete" as the
        // icon's accessible name.
        picture->setAccessibleName(caption->text().trimmed().mid(2));
        row->addWidget(picture, 0, Qt::AlignVCenter);
        row->addWidget(caption, 0, Qt::AlignVCenter);
    }
    return legend;
}

void TReviewForm::ListView1SelectItem()
{
    // Only enables; showBoxChange and FormClose disable Go again.
    if (!ListView1->selectedItems().isEmpty())
        BitBtn2->setEnabled(true);
}

void TReviewForm::goToSelected()
{
    const QList<QListWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty())
        return;
    // The row's UserRole holds the record number set by addItemRow. Accepting closes the modal
    // window with that record current.
    session_.dtCurrentSet.setRecNo(selected.first()->data(Qt::UserRole).toInt());
    accept();
}

std::vector<int> TReviewForm::listedItems() const
{
    std::vector<int> recNos;
    for (int row = 0; row < ListView1->count(); ++row)
        recNos.push_back(ListView1->item(row)->data(Qt::UserRole).toInt());
    return recNos;
}

void TReviewForm::resetFilter(bool graded)
{
    showBox->clear();
    // Each entry's data is its ItemFilter value, which filter() reads back.
    showBox->addItem(QStringLiteral("All items"), int(ItemFilter::All));
    if (graded)
        showBox->addItem(QStringLiteral("Incorrect"), int(ItemFilter::Incorrect));
    showBox->addItem(QStringLiteral("Unanswered"), int(ItemFilter::Unanswered));
    showBox->addItem(QStringLiteral("Marked"), int(ItemFilter::Marked));
    showBox->setCurrentIndex(0);
    retakeButton->setVisible(graded);
    studySheetButton->setVisible(graded);
    // Clearing keeps an earlier Retake from being applied again.
    retakeItems_.clear();
}

ItemFilter TReviewForm::filter() const
{
    // On an empty box currentData is invalid, toInt gives 0, and 0 is ItemFilter::All.
    return ItemFilter(showBox->currentData().toInt());
}

void TReviewForm::clearRows()
{
    ListView1->clear();
    // With addItemRow enabling it, Retake is enabled exactly when the list has at least one row.
    retakeButton->setEnabled(false);
}

void TReviewForm::addItemRow(int recNo, const QIcon& icon, const QString& caption, const QString& spoken)
{
    auto* row = new QListWidgetItem(icon, caption);
    row->setData(Qt::UserRole, recNo);
    row->setData(Qt::AccessibleTextRole, spoken);
    ListView1->addItem(row);
    retakeButton->setEnabled(true);
}

void TReviewForm::fitCells()
{
    // Numbers of three digits and more with several letters pass the first width.
    const QFontMetrics metrics(ListView1->font());
    // The widest caption by font advance is found first. Its size hint, which includes the icon
    // and padding, plus the grid line then sets the width of every cell.
    int widest = -1;
    int widestAdvance = -1;
    for (int row = 0; row < ListView1->count(); ++row) {
        const int advance = metrics.horizontalAdvance(ListView1->item(row)->text());
        if (advance > widestAdvance) {
            widestAdvance = advance;
            widest = row;
        }
    }
    int width = MinCellWidth;
    // An empty list keeps the least width.
    if (widest >= 0)
        width = std::max(width, ListView1->sizeHintForIndex(ListView1->model()->index(widest, 0)).width() + CellBorder);
    ListView1->setGridSize(QSize(width, CellHeight));
}

void TReviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The arrow keys move through the items from the start, beginning at the item on screen.
    ListView1->setFocus();
    // With no open table, 0 matches no row, since record numbers start at 1.
    const int onScreen = session_.dtCurrentSet.active() ? session_.dtCurrentSet.recNo() : 0;
    for (int row = 0; row < ListView1->count(); ++row)
        if (ListView1->item(row)->data(Qt::UserRole).toInt() == onScreen)
            ListView1->setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

bool TReviewForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a row goes to it, as "&Go to the selected question" does.
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is consumed here, so the dialog's own Return handling never sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded([this] {
                // With no current row nothing happens, but the key is still consumed.
                if (QListWidgetItem* row = ListView1->currentItem()) {
                    row->setSelected(true);
                    goToSelected();
                }
            });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TReviewForm::showBoxChange()
{
    // The connected refill runs inside this emit, so the list is already rebuilt when Go is
    // disabled.
    emit filterChanged();
    // The list was filled afresh, so nothing is selected to go to.
    BitBtn2->setEnabled(false);
}

void TReviewForm::retakeButtonClick()
{
    // The retake list follows the filter: only the items shown are retaken.
    retakeItems_ = listedItems();
    accept();
}

void TReviewForm::BitBtn2Click()
{
    goToSelected();
}

void TReviewForm::ListView1DblClick()
{
    goToSelected();
}

void TReviewForm::BitBtn1Click()
{
    // reject, like accept, ends in done and so in FormClose.
    reject();
}

void TReviewForm::FormClose()
{
    BitBtn2->setEnabled(false);
}

void TReviewForm::done(int result)
{
    // Accept and reject both come here, so Go is disabled for the next showing either way.
    FormClose();
    QDialog::done(result);
}

void TReviewForm::studySheetButtonClick()
{
    // Printing is left to the handler ItemReview connects in watch.
    emit studySheetRequested();
}
