/*
 * Qt Test cases for the item review list and the retake it offers once an exam is graded. The
 * FourItems fixture starts a four-item exam and answers it through the exam window's own widgets.
 * It records the bank question behind each item, so checks can speak of questions rather than
 * positions. Tests may grade first, then open the review list through a scripted modal handler,
 * pick a filter and act while the dialog is up. They check the rows shown, the exam window's
 * session state and, for a retake, which questions the new set holds. grade and openList put
 * confirmStartDialog back as the handler after their click, so later dialogs get that default.
 */
#include "exam/NameUnit.h"
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ReviewUnit.h"
#include "grading/ScoreUnit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QCheckBox>
#include <QtTest>

namespace {

// Four single-response items keyed a, answered by position: item 1 right, item 2 wrong, item 3
// not at all, item 4 right and marked.
struct FourItems {
    // With userExam set, the bank is built from exam-0 questions and a renumbered copy is written
    // as the user set before the exam starts. Otherwise the bank holds exam-1 questions and the
    // first exam action is used.
    explicit FourItems(bool userExam = false) : program(questions(userExam ? 0 : 1))
    {
        if (userExam) {
            std::vector<TestQuestion> own = questions(0);
            for (int i = 0; i < int(own.size()); ++i)
                own[i].id = 10 + 3 * i; // user sets have gaps in their ids
            program.folder.writeUserSet(own);
        }
        program.showExamWindow();
        program.start(userExam ? windows().TestForm->UserAct : windows().TestForm->Action[0]);
        // Item 1 takes the first radio (A, the key), item 2 the second (B, wrong), item 3 is
        // passed by with no choice, and item 4 takes A and is marked. The filter rows in the data
        // tables rest on this pattern.
        windows().TestForm->RadioButton[0]->click();
        windows().TestForm->NextButton->click();
        windows().TestForm->RadioButton[1]->click();
        windows().TestForm->NextButton->click();
        windows().TestForm->NextButton->click();
        windows().TestForm->RadioButton[0]->click();
        windows().TestForm->MarkBox->click();
        // Walks records 1 to 4 and leaves the set positioned on record 4. origins[k] ends up as
        // the Q_OR_NUMBER of item k+1.
        for (int recNo = 1; recNo <= 4; ++recNo) {
            windows().TestForm->session.dtCurrentSet.setRecNo(recNo);
            origins << int(windows().TestForm->session.dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger());
        }
    }

    // All four questions share the answers "right" and "wrong" and the key "A", so only the first
    // radio is ever correct. section runs from 1 to 4.
    static std::vector<TestQuestion> questions(int exam)
    {
        std::vector<TestQuestion> qs;
        for (int i = 1; i <= 4; ++i) {
            TestQuestion q;
            q.exam = exam;
            q.section = i;
            q.answers = QStringList{"right", "wrong"};
            q.key = "A";
            qs.push_back(q);
        }
        return qs;
    }

    // The handler presses View Answers only on the score window and returns OK for every dialog.
    // This leaves the exam in review with the answers shown.
    void grade()
    {
        program.modal = [](QDialog* window) {
            if (window == windows().ScoreForm)
                windows().ScoreForm->BitBtn1->click(); // "&View Answers"
            return ModalResult::OK;
        };
        windows().TestForm->GradeButton->click();
        program.modal = confirmStartDialog;
    }

    // Opens "Items &Review", shows the filter's rows, and does what the test wants while it is up.
    void openList(const QString& filter, std::function<void()> whileShown = [] {})
    {
        // Dialogs other than the review window fall through to confirmStartDialog. The rows are
        // captured before whileShown runs, so shown reflects the filter and not what the test does
        // afterwards. The result follows the window's own result, so a button pressed in
        // whileShown that accepts or rejects the dialog decides the outcome.
        program.modal = [this, filter, whileShown](QDialog* window) {
            if (window != windows().ReviewForm)
                return confirmStartDialog(window);
            window->show();
            choose(filter);
            shown = rows();
            whileShown();
            window->hide();
            return window->result() == QDialog::Accepted ? ModalResult::OK : ModalResult::Cancel;
        };
        windows().TestForm->Button1->click();
        program.modal = confirmStartDialog;
    }

    // setCurrentIndex does not emit activated, which Qt sends only on user interaction. The signal
    // is therefore emitted by hand to run the form's filter handler. QVERIFY2 returns from this
    // helper early if the filter text is not offered.
    static void choose(const QString& filter)
    {
        const int index = windows().ReviewForm->showBox->findText(filter);
        QVERIFY2(index >= 0, qPrintable(filter));
        windows().ReviewForm->showBox->setCurrentIndex(index);
        emit windows().ReviewForm->showBox->activated(index);
    }

    static QStringList rows()
    {
        QStringList captions;
        for (int i = 0; i < windows().ReviewForm->ListView1->count(); ++i)
            captions << windows().ReviewForm->ListView1->item(i)->text();
        return captions;
    }

    // Reads every record up to ItemCount and sorts the ids. Comparisons then ignore the order in
    // which the retake lays out its items.
    QList<int> setOrigins() const
    {
        QList<int> ids;
        for (int recNo = 1; recNo <= windows().TestForm->session.ItemCount; ++recNo) {
            windows().TestForm->session.dtCurrentSet.setRecNo(recNo);
            ids << int(windows().TestForm->session.dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    ProgramUnderTest program;
    QList<int> origins; // the question behind items 1 to 4
    QStringList shown;
};

} // namespace

class TestRetake : public QObject {
    Q_OBJECT

private slots:
    void filterRows_data();
    void filterRows();
    void filtersOfEachMode();
    void goesToTheFilteredItem();
    void retakeHoldsExactlyTheListedQuestions_data();
    void retakeHoldsExactlyTheListedQuestions();
    void retakeAnsweredNoKeepsTheReview();
    void retakeDialogCountsTheItemsAndCancelKeepsTheReview();
    void retakeOfAUserExamDrawsFromTheUserSet();
};

// Captions are the item number, two spaces and the chosen letters, which are empty for item 3.
// Only a graded exam offers Incorrect, and the unanswered item 3 counts as incorrect there.
void TestRetake::filterRows_data()
{
    QTest::addColumn<bool>("graded");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("exam, all") << false << "All items" << QStringList{"1  A", "2  B", "3  ", "4  A"};
    QTest::newRow("exam, unanswered") << false << "Unanswered" << QStringList{"3  "};
    QTest::newRow("exam, marked") << false << "Marked" << QStringList{"4  A"};
    QTest::newRow("graded, all") << true << "All items" << QStringList{"1  A", "2  B", "3  ", "4  A"};
    QTest::newRow("graded, incorrect") << true << "Incorrect" << QStringList{"2  B", "3  "};
    QTest::newRow("graded, unanswered") << true << "Unanswered" << QStringList{"3  "};
    QTest::newRow("graded, marked") << true << "Marked" << QStringList{"4  A"};
}

void TestRetake::filterRows()
{
    QFETCH(bool, graded);
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);
    FourItems exam;
    if (graded)
        exam.grade();
    exam.openList(filter);
    QCOMPARE(exam.shown, rows);
    // The retake is offered after grading only, and only while rows are listed.
    QCOMPARE(windows().ReviewForm->retakeButton->isVisibleTo(windows().ReviewForm), graded);
    QVERIFY(!windows().ReviewForm->retakeButton->isEnabled() || !rows.isEmpty());
}

// Before grading, the list offers three filters and no Incorrect. The second opening uses a
// handler that only shows the dialog and cancels. It checks that the filter and the full four rows
// come back even though Marked was chosen before.
void TestRetake::filtersOfEachMode()
{
    FourItems exam;
    QStringList offered;
    exam.openList("Marked", [&] {
        for (int i = 0; i < windows().ReviewForm->showBox->count(); ++i)
            offered << windows().ReviewForm->showBox->itemText(i);
    });
    QCOMPARE(offered, (QStringList{"All items", "Unanswered", "Marked"}));
    // Every opening begins with all items, whatever was chosen last time.
    exam.program.modal = [](QDialog* window) {
        window->show();
        return ModalResult::Cancel;
    };
    windows().TestForm->Button1->click();
    QCOMPARE(windows().ReviewForm->showBox->currentText(), QStringLiteral("All items"));
    QCOMPARE(windows().ReviewForm->ListView1->count(), 4);
}

// Incorrect lists items 2 and 3, so row 1 is item 3. Pressing BitBtn2 must move the exam to record
// 3, not to record 2.
void TestRetake::goesToTheFilteredItem()
{
    FourItems exam;
    exam.grade();
    exam.openList("Incorrect", [] {
        windows().ReviewForm->ListView1->setCurrentRow(1);
        windows().ReviewForm->BitBtn2->click();
    });
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), 3);
    QCOMPARE(windows().TestForm->Label1->text(), QStringLiteral("Item 3 of 4"));
}

void TestRetake::retakeHoldsExactlyTheListedQuestions_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("items"); // positions in the graded exam
    // Positions refer to the answering pattern: items 2 and 3 are incorrect, and item 4 is the
    // only one marked.
    QTest::newRow("incorrect") << "Incorrect" << QList<int>{2, 3};
    QTest::newRow("marked") << "Marked" << QList<int>{4};
    QTest::newRow("all") << "All items" << QList<int>{1, 2, 3, 4};
}

// Positions are turned into question ids through origins and sorted to match setOrigins. For
// example, Incorrect gives origins[1] and origins[2].
void TestRetake::retakeHoldsExactlyTheListedQuestions()
{
    QFETCH(QString, filter);
    QFETCH(QList<int>, items);
    FourItems exam;
    exam.grade();
    exam.openList(filter, [] { windows().ReviewForm->retakeButton->click(); });

    QList<int> expected;
    for (int item : items)
        expected << exam.origins[item - 1];
    std::sort(expected.begin(), expected.end());
    // The retake first asks whether to end the current exam. Here it goes ahead after that
    // question and starts a running exam titled "Retake Exam".
    QCOMPARE(exam.program.messages.last(), QStringLiteral("Are you sure you wish to end this exam?"));
    QCOMPARE(windows().TestForm->session.ExamMode, int(ExamRunning));
    QCOMPARE(windows().TestForm->session.ExamTitle, QStringLiteral("Retake Exam"));
    QCOMPARE(windows().TestForm->session.ItemCount, int(items.size()));
    QCOMPARE(int(windows().TestForm->session.AnswerSheet.size()), int(items.size()));
    QCOMPARE(exam.setOrigins(), expected);
    // A fresh exam: nothing answered, nothing marked.
    for (const AnswerRecord& r : windows().TestForm->session.AnswerSheet)
        QVERIFY(!r.Marked && r.Chosen == (std::array<bool, 6>{}));
}

// Queuing No for the end-exam question must leave the graded four-item review and its title
// untouched.
void TestRetake::retakeAnsweredNoKeepsTheReview()
{
    FourItems exam;
    exam.grade();
    exam.program.answers = {MsgButton::No};
    exam.openList("Incorrect", [] { windows().ReviewForm->retakeButton->click(); });
    QCOMPARE(windows().TestForm->session.ExamMode, int(Reviewing));
    QCOMPARE(windows().TestForm->session.ItemCount, 4);
    QCOMPARE(windows().TestForm->session.ExamTitle, QStringLiteral("Practice Exam A"));
}

// Record 3 is set before opening so the test can later check that the position survives. The
// handler takes any dialog other than the review window as NameForm. It records the item count,
// whether the count can be edited and the caption, then cancels.
void TestRetake::retakeDialogCountsTheItemsAndCancelKeepsTheReview()
{
    FourItems exam;
    exam.grade();
    windows().TestForm->session.dtCurrentSet.setRecNo(3);
    int shownCount = 0;
    bool countEnabled = true;
    QString caption;
    exam.program.modal = [&](QDialog* window) {
        if (window == windows().ReviewForm) {
            window->show();
            FourItems::choose("Incorrect");
            windows().ReviewForm->retakeButton->click();
            window->hide();
            return ModalResult::OK;
        }
        shownCount = windows().NameForm->SpinEdit2->value();
        countEnabled = windows().NameForm->SpinEdit2->isEnabled();
        caption = windows().NameForm->windowTitle();
        return ModalResult::Cancel;
    };
    windows().TestForm->Button1->click();
    QCOMPARE(caption, QStringLiteral("Retake Exam"));
    // Incorrect lists two items, and the count is fixed at that number rather than left for the
    // user to change.
    QCOMPARE(shownCount, 2);
    QVERIFY(!countEnabled);

    // The graded exam and its review go on where they were.
    QCOMPARE(windows().TestForm->session.ExamMode, int(Reviewing));
    QCOMPARE(windows().TestForm->session.ExamTitle, QStringLiteral("Practice Exam A"));
    QCOMPARE(windows().TestForm->session.ItemCount, 4);
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), 3);
    QCOMPARE(windows().TestForm->Label1->text(), QStringLiteral("Item 3 of 4"));
    QVERIFY(windows().TestForm->CorrectLabel->isVisibleTo(windows().TestForm));
    // Moving on to item 4 must still show grading, and item 4 was answered correctly. The final
    // reopening shows that the answers of all four items are intact.
    windows().TestForm->NextButton->click();
    QCOMPARE(windows().TestForm->Label1->text(), QStringLiteral("Item 4 of 4"));
    QCOMPARE(windows().TestForm->CorrectLabel->text(), QStringLiteral("Correct"));
    exam.openList("All items");
    QCOMPARE(exam.shown, (QStringList{"1  A", "2  B", "3  ", "4  A"}));
}

// The expected ids are origins[1] and origins[2], recorded while the user exam was answered. The
// retake set must draw exactly those.
void TestRetake::retakeOfAUserExamDrawsFromTheUserSet()
{
    FourItems exam(true);
    QCOMPARE(windows().TestForm->session.ExamTitle, QStringLiteral("User Exam"));
    exam.grade();
    exam.openList("Incorrect", [] { windows().ReviewForm->retakeButton->click(); });
    QList<int> expected{exam.origins[1], exam.origins[2]};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(windows().TestForm->session.ExamTitle, QStringLiteral("Retake Exam"));
    QCOMPARE(exam.setOrigins(), expected);
    // Notes belong to bank questions, so a retake of the user's own has none either.
    QVERIFY(!windows().TestForm->NoteButton->isVisibleTo(windows().TestForm));
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestRetake)
#include "tst_retake.moc"
