/*
 * A dialog that lists the library's exams with each one's questions due for review today, and
 * opens, removes or shows the file of the exam chosen. load stores the session's state and calls
 * fill, which rebuilds the rows. fill counts the played exam's due questions at once. countNextDue
 * then counts the other rows one per zero-delay timer step, and the counting_ generation number
 * stops any chain made stale by a later fill or a hide. enableButtons sets the buttons and the
 * note from the selected row. showExamLibrary opens the chosen exam after the dialog is accepted.
 */
#include "history/ExamLibraryUnit.h"

#include "exam/ExamLibrary.h"
#include "exam/TestForm.h"
#include "history/HistoryFile.h"
#include "history/StudyData.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Handlers.h"
#include "platform/ProgramStart.h"
#include "store/CurrentExam.h"
#include "store/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The questions of the exam read (the one played, or one read aside) that are due for review today.
QString dueForExamRead(Session& tables, const QDate& examDate)
{
    // A history not made yet is no history: nothing is made for a look at the library.
    if (!QFileInfo::exists(tableFile(currentExam().historyFile)))
        return QStringLiteral("0");
    // A failure while reading the history or the questions shows a text in the column instead of a
    // number, and the error goes no further.
    try {
        const ReviewPlan plan =
            todaysReviewPlan(historyMemories(HistoryFile(tables).answers()), examQuestions(tables), examDate);
        return QString::number(plan.due.size());
    } catch (const VeldraError&) {
        return QStringLiteral("cannot be counted");
    }
}

// The library's exam as it would be played, for reading its files aside.
CurrentExam examOf(const LibraryExam& exam)
{
    // A shipped exam is read as the program's own exam. Any other exam gets a CurrentExam built
    // from its definition and file, with the history file derived from that file.
    return exam.shipped ? programExam() : CurrentExam{exam.definition, exam.file, examHistoryFile(exam.file), false};
}

// Whether the library's exam is the one being played.
bool isExamPlayed(const LibraryExam& exam)
{
    const CurrentExam& played = currentExam();
    // A shipped exam matches only when the played exam is shipped too, so a file exam never counts
    // as the shipped one.
    if (exam.shipped || played.shipped)
        return exam.shipped && played.shipped;
    const QString file = QFileInfo(exam.file).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so a missing file never matches,
    // even when the played file's path is empty as well.
    return !file.isEmpty() && file == QFileInfo(played.questionsFile).canonicalFilePath();
}

} // namespace

TExamLibraryForm::TExamLibraryForm(Session& tables, QWidget* parent) : QDialog(parent), tables_(tables)
{
    setWindowTitle(QStringLiteral("Exam Library"));
    resize(880, 440);
    setMinimumSize(560, 320);

    auto* intro = new QLabel(QStringLiteral("The program's own exam and every exam you have opened, with the "
                                            "questions of each that are due for review today."),
                             this);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);

    examList = new QTreeWidget(this);
    examList->setAccessibleName(QStringLiteral("Exams"));
    examList->setHeaderLabels(libraryColumns());
    examList->setRootIsDecorated(false);
    examList->setAllColumnsShowFocus(true);
    examList->setUniformRowHeights(true);
    examList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The ampersand makes Alt+E a mnemonic, and the buddy sends that keyboard focus to the list.
    listLabel = new QLabel(QStringLiteral("&Exams:"), this);
    listLabel->setBuddy(examList);

    noteLabel = new QLabel(this);
    noteLabel->setTextFormat(Qt::PlainText);
    noteLabel->setWordWrap(true);
    noteLabel->setAccessibleName(QStringLiteral("About the exam chosen"));
    // Keeping the note selectable lets the user copy a file's problem text.
    noteLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    noteLabel->hide();

    openButton = new QPushButton(QStringLiteral("&Open"), this);
    removeButton = new QPushButton(QStringLiteral("&Remove"), this);
    showButton = new QPushButton(QStringLiteral("&Show File"), this);
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    // Enter in the list opens the exam on it (itemActivated), never a button that happens to be default.
    for (QPushButton* b : {openButton, removeButton, showButton, closeButton})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openButton);
    buttons->addWidget(removeButton);
    buttons->addWidget(showButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(listLabel);
    layout->addWidget(examList, 1);
    layout->addWidget(noteLabel);
    layout->addLayout(buttons);

    // Every handler except Close runs through guarded.
    connect(examList, &QTreeWidget::itemSelectionChanged, this, guarded([this] { enableButtons(); }));
    connect(examList, &QTreeWidget::itemActivated, this, guarded([this] {
                if (openButton->isEnabled())
                    openButtonClick();
            }));
    connect(openButton, &QPushButton::clicked, this, guarded([this] { openButtonClick(); }));
    connect(removeButton, &QPushButton::clicked, this, guarded([this] { removeButtonClick(); }));
    connect(showButton, &QPushButton::clicked, this, guarded([this] { showButtonClick(); }));
    // Close rejects the dialog and leaves chosen_ empty, so showExamLibrary opens nothing.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Call load before each showing: it resets the choice and reads the exams folder again at the
// current time.
void TExamLibraryForm::load(bool openAllowed, const QDate& examDate)
{
    openAllowed_ = openAllowed;
    examDate_ = examDate;
    chosen_.reset();
    exams_ = libraryExams(examsFolder(), localNow());
    fill();
}

void TExamLibraryForm::fill()
{
    // The played exam's due count is read from the session's current tables at once, before the
    // list is cleared.
    const QString due = dueForExamRead(tables_, examDate_);
    examList->clear();
    QTreeWidgetItem* played = nullptr;
    // The other exams' questions due are counted one by one once the list shows: each needs its
    // questions and every answer of its history gone through, and a library of hundreds opens at once.
    ++counting_;
    uncounted_.clear();
    for (const LibraryExam& exam : exams_) {
        const bool isPlayed = isExamPlayed(exam);
        // The played exam shows its count, an exam with a file problem shows an empty cell, and
        // every other exam shows DueCounting until its turn comes.
        const bool counted = isPlayed || !exam.problem.isEmpty();
        if (!counted)
            uncounted_.push_back(examList->topLevelItemCount());
        auto* item = new QTreeWidgetItem(examList, libraryTexts(exam, isPlayed  ? due
                                                                      : counted ? QString()
                                                                                : DueCounting));
        for (int c : {2, 4})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (isPlayed)
            played = item;
    }
    for (int c = 0; c < examList->columnCount(); ++c)
        examList->resizeColumnToContents(c);
    // A long title or a file's problem is cut rather than pushing the other columns out of view;
    // the note under the list says the problem of the exam chosen in full.
    examList->setColumnWidth(0, std::min(examList->columnWidth(0), width() * 2 / 5));
    // topLevelItem(0) is null for an empty library, which leaves no current item.
    examList->setCurrentItem(played ? played : examList->topLevelItem(0));
    enableButtons();
    countNextDue(counting_);
}

void TExamLibraryForm::countNextDue(int counting)
{
    // The generation is checked both here and inside the queued step, because a fill or a hide can
    // come between them. If fill queues a step at generation 4 and a hide raises it to 5, the step
    // returns without counting.
    if (counting != counting_ || uncounted_.empty())
        return;
    QTimer::singleShot(0, this, guarded([this, counting] {
                           if (counting != counting_ || uncounted_.empty())
                               return;
                           const int row = uncounted_.front();
                           uncounted_.erase(uncounted_.begin());
                           QString due;
                           {
                               const ExamReadAside aside(examOf(exams_[size_t(row)]));
                               due = dueForExamRead(tables_, examDate_);
                           }
                           examList->topLevelItem(row)->setText(DueColumn, due);
                           // Each step queues the next one through the timer, so the event loop
                           // keeps running between counts and the stack does not grow.
                           countNextDue(counting);
                       }));
}

void TExamLibraryForm::hideEvent(QHideEvent* event)
{
    // Nothing is counted for a list no longer shown.
    ++counting_;
    QDialog::hideEvent(event);
}

const LibraryExam* TExamLibraryForm::selectedExam() const
{
    const QList<QTreeWidgetItem*> selected = examList->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int row = examList->indexOfTopLevelItem(selected.front());
    // fill adds one row per entry of exams_ in order, so the row number indexes exams_. Any other
    // row gives null.
    return row >= 0 && row < int(exams_.size()) ? &exams_[size_t(row)] : nullptr;
}

void TExamLibraryForm::enableButtons()
{
    const LibraryExam* exam = selectedExam();
    const bool played = exam && isExamPlayed(*exam);
    // Open needs an exam with no problem, opening allowed, and not the exam being played. Remove
    // needs an exam that is neither shipped nor played. Show File needs only a selection.
    openButton->setEnabled(exam && exam->problem.isEmpty() && openAllowed_ && !played);
    removeButton->setEnabled(exam && !exam->shipped && !played);
    showButton->setEnabled(exam);
    QStringList notes;
    if (exam) {
        if (!exam->problem.isEmpty())
            notes << exam->problem;
        if (!exam->historyProblem.isEmpty())
            notes << exam->historyProblem;
        if (played)
            notes << QStringLiteral("This is the exam being played: it cannot be removed while it is.");
        if (exam->shipped)
            notes << QStringLiteral("TSA-410 is the program's own exam: it is always here.");
        if (!openAllowed_ && !played)
            notes << QStringLiteral("Another exam can be opened once the exam on now is ended.");
    }
    // Each note goes on its own line, and the label is hidden when there are no notes.
    noteLabel->setText(notes.join('\n'));
    noteLabel->setVisible(!notes.isEmpty());
}

void TExamLibraryForm::openButtonClick()
{
    const LibraryExam* exam = selectedExam();
    if (!exam || !openButton->isEnabled())
        return;
    // The exam is copied, and showExamLibrary reads the copy after the dialog has closed.
    chosen_ = *exam;
    accept();
}

void TExamLibraryForm::removeButtonClick()
{
    const LibraryExam* exam = selectedExam();
    if (!exam || !removeButton->isEnabled())
        return;
    // The definition's title is used only for an exam with no file problem; otherwise only the
    // file name is shown.
    const QString name =
        exam->problem.isEmpty()
            ? QStringLiteral("the exam \"%1\" (%2)").arg(exam->definition.title, QFileInfo(exam->file).fileName())
            : QStringLiteral("the file \"%1\"").arg(QFileInfo(exam->file).fileName());
    if (messageBox(MsgKind::Confirmation,
                   QStringLiteral("Remove %1 from your exams?\rIts score history is kept, and comes back when the "
                                  "exam is opened again.")
                       .arg(name),
                   MsgButtons::YesNo, this) != MsgButton::Yes)
        return;
    // The row is read before the exams_ entry is erased, so the list and exams_ stay aligned
    // without reading the folder again.
    const int row = examList->indexOfTopLevelItem(examList->selectedItems().front());
    removeFromLibrary(exam->file);
    exams_.erase(exams_.begin() + row);
    fill();
    // The next exam in the list takes the removed one's place.
    examList->setCurrentItem(examList->topLevelItem(std::min(row, examList->topLevelItemCount() - 1)));
}

void TExamLibraryForm::showButtonClick()
{
    const LibraryExam* exam = selectedExam();
    if (!exam)
        return;
    const QString folder = QFileInfo(exam->file).absolutePath();
    // When no file manager opens the folder, an error naming the folder in native separators is
    // thrown.
    if (!showFolder(folder))
        throw VeldraError(QStringLiteral("The folder \"%1\" cannot be shown: no file manager opened it.")
                              .arg(QDir::toNativeSeparators(folder)));
}

void showExamLibrary(TExamLibraryForm& library, TTestForm& exam)
{
    // Opening another exam is allowed only when no exam is running. The dialog does nothing unless
    // it is accepted with a chosen exam.
    library.load(exam.session.ExamMode == NoExam, exam.examDate());
    if (showModal(&library) != ModalResult::OK || !library.chosenExam())
        return;
    if (library.chosenExam()->shipped)
        exam.openProgramExam();
    else
        exam.openExamFile(library.chosenExam()->file);
}
