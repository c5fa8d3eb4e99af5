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
    explicit FourItems(bool userExam = false) : program(questions(userExam ? 0 : 1))
    {
        if (userExam) {
            std::vector<TestQuestion> own = questions(0);
            for (int i = 0; i < int(own.size()); ++i)
                own[i].id = 10 + 3 * i; // user sets have gaps in their ids
            program.folder.writeUserSet(own);
        }
        program.showExamWindow();
        program.start(userExam ? TestForm->UserAct : TestForm->Action[0]);
        TestForm->RadioButton[0]->click();
        TestForm->NextButton->click();
        TestForm->RadioButton[1]->click();
        TestForm->NextButton->click();
        TestForm->NextButton->click();
        TestForm->RadioButton[0]->click();
        TestForm->MarkBox->click();
        for (int recNo = 1; recNo <= 4; ++recNo) {
            TestForm->dtCurrentSet.setRecNo(recNo);
            origins << int(TestForm->dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger());
        }
    }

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

    void grade()
    {
        program.modal = [](QDialog* window) {
            if (window == ScoreForm)
                ScoreForm->BitBtn1->click(); // "&View Answers"
            return ModalResult::OK;
        };
        TestForm->GradeButton->click();
        program.modal = confirmStartDialog;
    }

    // Opens "Items &Review", shows the filter's rows, and does what the test wants while it is up.
    void openList(const QString& filter, std::function<void()> whileShown = [] {})
    {
        program.modal = [this, filter, whileShown](QDialog* window) {
            if (window != ReviewForm)
                return confirmStartDialog(window);
            window->show();
            choose(filter);
            shown = rows();
            whileShown();
            window->hide();
            return window->result() == QDialog::Accepted ? ModalResult::OK : ModalResult::Cancel;
        };
        TestForm->Button1->click();
        program.modal = confirmStartDialog;
    }

    static void choose(const QString& filter)
    {
        const int index = ReviewForm->showBox->findText(filter);
        QVERIFY2(index >= 0, qPrintable(filter));
        ReviewForm->showBox->setCurrentIndex(index);
        emit ReviewForm->showBox->activated(index);
    }

    static QStringList rows()
    {
        QStringList captions;
        for (int i = 0; i < ReviewForm->ListView1->count(); ++i)
            captions << ReviewForm->ListView1->item(i)->text();
        return captions;
    }

    QList<int> setOrigins() const
    {
        QList<int> ids;
        for (int recNo = 1; recNo <= TestForm->ItemCount; ++recNo) {
            TestForm->dtCurrentSet.setRecNo(recNo);
            ids << int(TestForm->dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger());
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
    QCOMPARE(ReviewForm->retakeButton->isVisibleTo(ReviewForm), graded);
    QVERIFY(!ReviewForm->retakeButton->isEnabled() || !rows.isEmpty());
}

void TestRetake::filtersOfEachMode()
{
    FourItems exam;
    QStringList offered;
    exam.openList("Marked", [&] {
        for (int i = 0; i < ReviewForm->showBox->count(); ++i)
            offered << ReviewForm->showBox->itemText(i);
    });
    QCOMPARE(offered, (QStringList{"All items", "Unanswered", "Marked"}));
    // Every opening begins with all items, whatever was chosen last time.
    exam.program.modal = [](QDialog* window) {
        window->show();
        return ModalResult::Cancel;
    };
    TestForm->Button1->click();
    QCOMPARE(ReviewForm->showBox->currentText(), QStringLiteral("All items"));
    QCOMPARE(ReviewForm->ListView1->count(), 4);
}

void TestRetake::goesToTheFilteredItem()
{
    FourItems exam;
    exam.grade();
    exam.openList("Incorrect", [] {
        ReviewForm->ListView1->setCurrentRow(1);
        ReviewForm->BitBtn2->click();
    });
    QCOMPARE(TestForm->dtCurrentSet.recNo(), 3);
    QCOMPARE(TestForm->Label1->text(), QStringLiteral("Item 3 of 4"));
}

void TestRetake::retakeHoldsExactlyTheListedQuestions_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("items"); // positions in the graded exam
    QTest::newRow("incorrect") << "Incorrect" << QList<int>{2, 3};
    QTest::newRow("marked") << "Marked" << QList<int>{4};
    QTest::newRow("all") << "All items" << QList<int>{1, 2, 3, 4};
}

void TestRetake::retakeHoldsExactlyTheListedQuestions()
{
    QFETCH(QString, filter);
    QFETCH(QList<int>, items);
    FourItems exam;
    exam.grade();
    exam.openList(filter, [] { ReviewForm->retakeButton->click(); });

    QList<int> expected;
    for (int item : items)
        expected << exam.origins[item - 1];
    std::sort(expected.begin(), expected.end());
    QCOMPARE(exam.program.messages.last(), QStringLiteral("Are you sure you wish to end this exam?"));
    QCOMPARE(TestForm->ExamMode, int(ExamRunning));
    QCOMPARE(TestForm->ExamTitle, QStringLiteral("Retake Exam"));
    QCOMPARE(TestForm->ItemCount, int(items.size()));
    QCOMPARE(int(AnswerSheet.size()), int(items.size()));
    QCOMPARE(exam.setOrigins(), expected);
    // A fresh exam: nothing answered, nothing marked.
    for (const AnswerRecord& r : AnswerSheet)
        QVERIFY(!r.Marked && r.Chosen == (std::array<bool, 6>{}));
}

void TestRetake::retakeAnsweredNoKeepsTheReview()
{
    FourItems exam;
    exam.grade();
    exam.program.answers = {MsgButton::No};
    exam.openList("Incorrect", [] { ReviewForm->retakeButton->click(); });
    QCOMPARE(TestForm->ExamMode, int(Reviewing));
    QCOMPARE(TestForm->ItemCount, 4);
    QCOMPARE(TestForm->ExamTitle, QStringLiteral("Practice Exam A"));
}

void TestRetake::retakeDialogCountsTheItemsAndCancelKeepsTheReview()
{
    FourItems exam;
    exam.grade();
    TestForm->dtCurrentSet.setRecNo(3);
    int shownCount = 0;
    bool countEnabled = true;
    QString caption;
    exam.program.modal = [&](QDialog* window) {
        if (window == ReviewForm) {
            window->show();
            FourItems::choose("Incorrect");
            ReviewForm->retakeButton->click();
            window->hide();
            return ModalResult::OK;
        }
        shownCount = NameForm->SpinEdit2->value();
        countEnabled = NameForm->SpinEdit2->isEnabled();
        caption = NameForm->windowTitle();
        return ModalResult::Cancel;
    };
    TestForm->Button1->click();
    QCOMPARE(caption, QStringLiteral("Retake Exam"));
    QCOMPARE(shownCount, 2);
    QVERIFY(!countEnabled);

    // The graded exam and its review go on where they were.
    QCOMPARE(TestForm->ExamMode, int(Reviewing));
    QCOMPARE(TestForm->ExamTitle, QStringLiteral("Practice Exam A"));
    QCOMPARE(TestForm->ItemCount, 4);
    QCOMPARE(TestForm->dtCurrentSet.recNo(), 3);
    QCOMPARE(TestForm->Label1->text(), QStringLiteral("Item 3 of 4"));
    QVERIFY(TestForm->CorrectLabel->isVisibleTo(TestForm));
    TestForm->NextButton->click();
    QCOMPARE(TestForm->Label1->text(), QStringLiteral("Item 4 of 4"));
    QCOMPARE(TestForm->CorrectLabel->text(), QStringLiteral("Correct"));
    exam.openList("All items");
    QCOMPARE(exam.shown, (QStringList{"1  A", "2  B", "3  ", "4  A"}));
}

void TestRetake::retakeOfAUserExamDrawsFromTheUserSet()
{
    FourItems exam(true);
    QCOMPARE(TestForm->ExamTitle, QStringLiteral("User Exam"));
    exam.grade();
    exam.openList("Incorrect", [] { ReviewForm->retakeButton->click(); });
    QList<int> expected{exam.origins[1], exam.origins[2]};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(TestForm->ExamTitle, QStringLiteral("Retake Exam"));
    QCOMPARE(exam.setOrigins(), expected);
    // Notes belong to bank questions, so a retake of the user's own has none either.
    QVERIFY(!TestForm->NoteButton->isVisibleTo(TestForm));
}

QTEST_MAIN(TestRetake)
#include "tst_retake.moc"
