/*
 * Starts each kind of exam the window offers: practice by exam number, all questions, a random
 * draw, the user's own set, a retake of chosen items, and drills on a section or on given
 * questions. Each start fills the start dialog, with the question count in SpinEdit2 and the
 * minutes in SpinEdit1, and shows it modally. On OK it hands beginExam a function that filters and
 * opens the bank or the user set and builds the current set. beginExam then makes the answer
 * sheet, sets the mode to running, goes to the first item and starts the clock. When building
 * fails or throws, it closes the exam again.
 */
#include "exam/TestForm.h"

#include "exam/DrillTitles.h"
#include "exam/NameUnit.h"
#include "exam/OfferedTime.h"
#include "exam/WelcomeLayout.h"
#include "platform/Dialogs.h"
#include "platform/ProductName.h"
#include "platform/ShapeButton.h"
#include "store/CurrentExam.h"

#include <QLabel>
#include <QSpinBox>

#include <algorithm>

namespace {

// Keeps the bank questions whose Q_EXAM_N is not 0, so a question with 0 there is never drawn by
// this filter.
const char* const AllExamsFilter = "Q_EXAM_N<>0";

QString practiceFilter(int exam)
{
    return QStringLiteral("Q_EXAM_N=%1").arg(exam);
}

} // namespace

void TTestForm::PracticeActExecute(int exam)
{
    // Exam 1 gives the letter A, exam 2 gives B, and so on.
    const QString letter = QChar('A' + exam - 1);
    PrepareStartDialog(false);
    startDialog()->setWindowTitle(QStringLiteral("Begin Practice Exam ") + letter);
    session.ExamTitle = practiceExamName(exam);
    // This is set after PrepareStartDialog, which leaves the filter on all exams once it has
    // counted.
    session.dtQSet.setFilter(practiceFilter(exam));
    StartPracticeExam();
}

void TTestForm::AllQActExecute()
{
    PrepareStartDialog(false);
    startDialog()->setWindowTitle(QStringLiteral("Take All Questions"));
    session.ExamTitle = QStringLiteral("All Questions");
    session.dtQSet.setFilter(QString::fromLatin1(AllExamsFilter));
    StartPracticeExam();
}

void TTestForm::PrepareStartDialog(bool enable)
{
    // The count is always taken over all exam questions and the table closed again; each start
    // sets its own filter and range afterwards.
    session.dtQSet.open();
    session.dtQSet.setFilter(QString::fromLatin1(AllExamsFilter));
    session.dtQSet.setFiltered(true);
    const int eligible = session.dtQSet.recordCount();
    // The lower bound is 1 unless there is nothing to draw, and comes back with the questions.
    startDialog()->SpinEdit2->setRange(std::min(1, eligible), eligible);
    startDialog()->SpinEdit2->setValue(eligible);
    session.dtQSet.close();
    startDialog()->setCountEnabled(enable);
}

void TTestForm::offerDefaultTime()
{
    QSpinBox* minutes = startDialog()->SpinEdit1;
    // The default time of the options is TSA-410's; an exam of the user's own brings its own.
    const int32_t full = currentExam().shipped ? DefaultTime : currentExam().definition.minutes;
    minutes->setValue(offeredMinutes(full, extraTime(), minutes->minimum(), minutes->maximum()));
    // After this, RandActExecute no longer overwrites a value the user changed.
    minutesOffered = true;
}

void TTestForm::StartPracticeExam()
{
    offerDefaultTime();
    if (showModal(startDialog()) != ModalResult::OK)
        return;
    // The bank is opened only after OK, with the filter the caller set.
    beginExam([this] {
        session.dtQSet.setFiltered(true);
        session.dtQSet.open();
        return PrepareShuffledSet();
    });
}

void TTestForm::beginExam(const std::function<bool()>& buildSet)
{
    Label3->setText(QString::fromLatin1(ProductName) + QStringLiteral(", ") + session.ExamTitle);
    // These are reset before building, so a failed start leaves no running exam and no user-set
    // flag from the exam before.
    session.ExamMode = NoExam;
    session.examFromUserSet = false;
    // A start that builds no set closes what it opened, so the next start reads the tables afresh.
    bool built = false;
    try {
        built = buildSet();
        if (built)
            InitAnswerSheet();
    } catch (...) {
        CloseCurrentExam();
        throw;
    }
    if (!built) {
        CloseCurrentExam();
        return;
    }
    // Running must be set before StartClock, which starts the timer only while the exam runs.
    session.ExamMode = ExamRunning;
    ExamControls();
    session.dtCurrentSet.first();
    StartClock();
}

void TTestForm::RandActExecute()
{
    // The count box is enabled here, so the user can choose how many questions to draw.
    startDialog()->setWindowTitle(QStringLiteral("Random Exam"));
    PrepareStartDialog(true);
    session.ExamTitle = QStringLiteral("Random Exam");
    session.dtQSet.setFilter(QString::fromLatin1(AllExamsFilter));
    // The minutes box keeps what it last held, once it has held the default time.
    if (!minutesOffered)
        offerDefaultTime();
    if (showModal(startDialog()) != ModalResult::OK)
        return;
    beginExam([this] {
        session.dtQSet.setFiltered(true);
        session.dtQSet.open();
        return PrepareRandomSet(startDialog()->SpinEdit2->value());
    });
}

void TTestForm::UserActExecute()
{
    session.dtUserSet.open();
    // An empty user set is closed again and no dialog is shown.
    if (session.dtUserSet.isEmpty()) {
        session.dtUserSet.close();
        messageBox(MsgKind::Information, QStringLiteral("User defined question set is empty!"), MsgButtons::OK, this);
        return;
    }
    PrepareStartDialog(false);
    StartUserExam();
}

void TTestForm::StartUserExam()
{
    startDialog()->setWindowTitle(QStringLiteral("User Exam"));
    session.ExamTitle = QStringLiteral("User Exam");
    offerDefaultTime();
    if (showModal(startDialog()) != ModalResult::OK)
        return;
    beginExam([this] { return buildUserExamSet(nullptr); });
}

bool TTestForm::buildUserExamSet(const std::vector<int>* onlyThese)
{
    session.dtUserSet.open();
    // When nothing is built, examFromUserSet stays false, as beginExam left it.
    if (!PrepareUserSet(onlyThese))
        return false;
    // Notes are kept in the bank, so a user exam has none.
    session.examFromUserSet = true;
    return true;
}

void TTestForm::CenterExamButtons()
{
    const int W = frameGeometry().width();
    std::vector<int> widths;
    for (ShapeButton* b : ExamButtons)
        widths.push_back(b->width());
    const std::vector<int> lefts = centredRow(W, widths);
    // The loop moves seven buttons, indexing both ExamButtons and the lefts centredRow returned
    // for them; each button keeps its y.
    for (int i = 0; i < 7; ++i)
        ExamButtons[i]->move(lefts[i], ExamButtons[i]->y());

    // The three other start buttons form a second row, centred in the same width.
    const std::vector<int> second = centredRow(W, {AllQButton->width(), RandButton->width(), UserButton->width()});
    AllQButton->move(second[0], AllQButton->y());
    RandButton->move(second[1], RandButton->y());
    UserButton->move(second[2], UserButton->y());
}

void TTestForm::retakeItems(const std::vector<int>& recNos)
{
    if (!examEndConfirmed(this))
        return;
    // The questions behind the items, read without moving off the item on screen.
    const std::vector<qint64> origins = session.dtCurrentSet.integersOf(QStringLiteral("Q_OR_NUMBER"));
    std::vector<int> questions;
    for (int recNo : recNos)
        questions.push_back(int(origins.at(recNo - 1)));

    // The graded exam stays until the dialog is confirmed, so that Cancel keeps its review.
    startDialog()->setWindowTitle(RetakeTitle);
    const int count = int(questions.size());
    startDialog()->SpinEdit2->setRange(std::min(1, count), count);
    startDialog()->SpinEdit2->setValue(count);
    // The count is fixed: a retake asks every chosen item.
    startDialog()->setCountEnabled(false);
    offerDefaultTime();
    if (showModal(startDialog()) != ModalResult::OK)
        return;

    // This is read before CloseCurrentExam, so the retake draws from the same table as the graded
    // exam.
    const bool fromUserSet = session.examFromUserSet;
    CloseCurrentExam();
    session.ExamTitle = RetakeTitle;
    beginExam([this, fromUserSet, questions] {
        if (fromUserSet)
            return buildUserExamSet(&questions);
        session.dtQSet.setFiltered(true);
        session.dtQSet.open();
        return PrepareShuffledSet(&questions);
    });
}

void TTestForm::sectionDrill(int section)
{
    // The bank questions of the section that belong to an exam, as a random exam would draw them.
    std::vector<int> questions;
    session.dtQSet.open();
    session.dtQSet.setFilter(QStringLiteral("Q_SECT=%1").arg(section));
    session.dtQSet.setFiltered(true);
    const Field exam = session.dtQSet.fieldByName("Q_EXAM_N");
    // Only questions with a nonzero Q_EXAM_N are kept, the same ones AllExamsFilter lets through.
    for (session.dtQSet.first(); !session.dtQSet.eof(); session.dtQSet.next())
        if (exam.asInteger() != 0)
            questions.push_back(session.dtQSet.recNo());
    session.dtQSet.close();
    drillQuestions(SectionDrillTitle, questions);
}

void TTestForm::practiseMissed(const std::vector<qint64>& ids)
{
    // A bank question's record number is its Q_ID.
    drillQuestions(MissedQuestionsTitle, std::vector<int>(ids.begin(), ids.end()));
}

void TTestForm::drillQuestions(const QString& title, const std::vector<int>& questions, bool inListedOrder)
{
    startDialog()->setWindowTitle(title);
    // PrepareStartDialog sets the range over all exam questions; the lines after narrow it to the
    // questions given, so 12 questions offer 1 to 12 with 12 chosen.
    PrepareStartDialog(true);
    const int available = int(questions.size());
    startDialog()->SpinEdit2->setRange(std::min(1, available), available);
    startDialog()->SpinEdit2->setValue(available);
    session.ExamTitle = title;
    offerDefaultTime();
    if (showModal(startDialog()) != ModalResult::OK)
        return;
    beginExam([this, questions, inListedOrder] {
        // The filter is cleared so that any listed question can be drawn, whatever filter an
        // earlier start left.
        session.dtQSet.setFilter(QString());
        session.dtQSet.setFiltered(true);
        session.dtQSet.open();
        const int count = startDialog()->SpinEdit2->value();
        // The count is read from the dialog when the set is built, so a lowered count draws fewer,
        // taken in list order or at random.
        return inListedOrder ? prepareListedSet(count, questions) : PrepareRandomSet(count, &questions);
    });
}
