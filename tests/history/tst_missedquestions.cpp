/*
 * Checks how graded answers become per-question records and how those records reach the exam
 * window and the score history. The plain functions are fed hand-built GradedAnswer lists:
 * questionRecords groups them by source and number, answerRecordText words one record, mostMissed
 * picks and orders the weak questions, and textStart shortens a question's text. The window tests
 * drive ProgramUnderTest through whole practice exams with Exams, then read the review header, the
 * score history's missed list and the practise button. Two tests break a data file first, to show
 * that review and the exam list carry on and that a message tells the user.
 */
#include "exam/NameUnit.h"
#include "exam/TestForm.h"
#include "fixtures/AltLetters.h"
#include "fixtures/Fixtures.h"
#include "fixtures/GradedExam.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ScoreUnit.h"
#include "history/QuestionRecords.h"
#include "history/ScoreHistoryUnit.h"
#include "store/Fields.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include <map>

namespace {

// Builds one graded answer; section defaults to 1, so the record tests set it only where the
// section itself is checked.
GradedAnswer answer(qint64 exam, qint64 question, bool correct, bool fromUserSet = false, int section = 1)
{
    GradedAnswer a;
    a.examId = exam;
    a.question = question;
    a.correct = correct;
    a.fromUserSet = fromUserSet;
    a.section = section;
    return a;
}

// The sample bank with texts: practice exam A holds questions 1, 8 and 15 (sections 1 to 3), keyed b.
std::vector<TestQuestion> bankWithTexts()
{
    std::vector<TestQuestion> bank = sampleQuestions(21);
    for (TestQuestion& q : bank)
        q.text = QStringLiteral("Question %1 asks\nsomething.").arg(q.id);
    // Index 7 is question 8, as the expected missed-list row shows; its runs of spaces and its
    // length make the list collapse the spaces and cut the text with "...".
    bank[7].text = QStringLiteral("Which of these   services keeps the clocks of every server in a domain in step "
                                  "with the others?");
    return bank;
}

struct Exams {
    // The exam window is shown at once, so every test starts from it with the bank above loaded.
    Exams() : program(bankWithTexts()) { program.showExamWindow(); }

    // Takes practice exam A, answering right the questions that right() picks, grades it and views
    // the answers.
    void takeExamA(const std::function<bool(qint64 question)>& right)
    {
        takeAndGrade(program, windows().TestForm->Action[0], right);
    }

    // The review header's line for each question of the exam in review.
    std::map<qint64, QString> reviewLines()
    {
        std::map<qint64, QString> lines;
        // Walks the current set from its first record and relies on NextButton to move both the
        // record and the header label on, so each label is paired with the question number read
        // just before the click.
        windows().TestForm->session.dtCurrentSet.first();
        for (int i = 0; i < windows().TestForm->session.ItemCount; ++i) {
            lines[windows().TestForm->session.dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger()] =
                windows().TestForm->answerRecordLabel->text();
            windows().TestForm->NextButton->click();
        }
        return lines;
    }

    // Opens the score history and does what the test wants while it is up; the start dialog that
    // may follow is confirmed and its title kept.
    void openHistory(const std::function<void()>& whileShown)
    {
        // Every modal dialog the program opens passes through this hook: the start dialog is
        // confirmed and its title kept, while any other dialog (the score history) is shown,
        // handed to whileShown, hidden, and its result turned into OK or Cancel.
        program.modal = [this, whileShown](QDialog* window) {
            if (window == windows().NameForm) {
                startTitle = windows().NameForm->windowTitle();
                return confirmStartDialog(window);
            }
            window->show();
            whileShown();
            window->hide();
            return window->result() == QDialog::Accepted ? ModalResult::OK : ModalResult::Cancel;
        };
        // The tests read what whileShown stored right after this returns, so they rely on the
        // dialog having run through the hook by then.
        windows().TestForm->ScoreHistory1->trigger();
    }

    ProgramUnderTest program;
    QString startTitle;
};

QStringList rowTexts(QTreeWidget* list)
{
    // Each row becomes its cells joined by '|', so an empty cell shows as two bars side by side,
    // as in the placeholder row.
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        rows << cells.join('|');
    }
    return rows;
}

} // namespace

class TestMissedQuestions : public QObject {
    Q_OBJECT

private slots:
    void records();
    void recordText_data();
    void recordText();
    void mostMissedOrder();
    void textStarts_data();
    void textStarts();
    void reviewHeaderTellsTheQuestionsRecord();
    void mostMissedListedAndPractised();
    void practiceWaitsForTheExamToEnd();
    void reviewGoesOnWhenAnswersCannotBeWritten();
    void examsListedWhenMissedQuestionsCannotBeRead();
};

void TestMissedQuestions::records()
{
    // Exams 1 to 3; exam 3 is in review.
    const std::vector<GradedAnswer> answers{answer(1, 5, true),  answer(1, 6, false),      answer(2, 5, false),
                                            answer(3, 5, true),  answer(3, 7, false),      answer(2, 5, true, true, 4)};
    // Question 5 is answered in exams 1, 2 and 3 and right in 1 and 3, which gives 3 answered and
    // 2 right; its last result comes from the newest exam before exam 3, the one in review, so
    // exam 2's wrong answer. Bank 5, 6 and 7 and the user's 5 make four keys.
    const std::map<QuestionKey, QuestionRecord> r = questionRecords(answers, 3);
    QCOMPARE(int(r.size()), 4);
    const QuestionRecord& five = r.at({QuestionSource::Bank, 5});
    QCOMPARE(five.answered, 3);
    QCOMPARE(five.right, 2);
    QCOMPARE(five.lastRight, std::optional<bool>(false)); // exam 2's, not the one in review
    QCOMPARE(r.at({QuestionSource::Bank, 7}).lastRight, std::optional<bool>()); // answered only in the exam in review
    // The user's question 5 is another question.
    const QuestionRecord& own = r.at({QuestionSource::UserSet, 5});
    QCOMPARE(own.answered, 1);
    QCOMPARE(own.section, 4);
}

void TestMissedQuestions::recordText_data()
{
    QTest::addColumn<int>("answered");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("last"); // -1 none, 0 wrong, 1 right
    QTest::addColumn<QString>("text");
    QTest::newRow("first time") << 1 << 0 << -1 << "Answered 1 time, right 0";
    QTest::newRow("last time wrong") << 4 << 2 << 0 << "Answered 4 times, right 2; last time wrong";
    QTest::newRow("last time right") << 2 << 2 << 1 << "Answered 2 times, right 2; last time right";
}

void TestMissedQuestions::recordText()
{
    QFETCH(int, answered);
    QFETCH(int, right);
    QFETCH(int, last);
    QFETCH(QString, text);
    QuestionRecord r;
    r.answered = answered;
    r.right = right;
    // With no earlier result lastRight stays empty, which drops the "; last time" clause; a single
    // answer also takes "time" rather than "times".
    if (last >= 0)
        r.lastRight = last == 1;
    QCOMPARE(answerRecordText(r), text);
}

void TestMissedQuestions::mostMissedOrder()
{
    std::vector<GradedAnswer> answers;
    const auto answered = [&](qint64 question, int right, int wrong, bool fromUserSet = false) {
        for (int i = 0; i < right; ++i)
            answers.push_back(answer(1, question, true, fromUserSet));
        for (int i = 0; i < wrong; ++i)
            answers.push_back(answer(1, question, false, fromUserSet));
    };
    answered(1, 1, 1);       // 1 of 2
    answered(2, 2, 1);       // 2 of 3
    answered(3, 2, 2);       // 2 of 4: as low as question 1, answered more often
    answered(4, 0, 1);       // answered once only
    answered(5, 3, 0);       // never missed
    answered(6, 0, 3, true); // the user's own: not drawn into a bank exam
    answered(7, 0, 2);       // none right
    answered(9, 1, 1);       // as question 1: by id
    QList<qint64> order;
    // Only bank questions answered at least twice and missed at least once are kept, so 4, 5 and 6
    // drop out. The rest go by share right, lowest first: 7 at 0, then 3, 1 and 9 at one half,
    // then 2 at two thirds. Ties go to the question answered more often, then to the lower id.
    for (const QuestionRecord& r : mostMissed(questionRecords(answers, 0)))
        order << r.key.number;
    QCOMPARE(order, (QList<qint64>{7, 3, 1, 9, 2}));
}

void TestMissedQuestions::textStarts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::newRow("short") << "Which port?" << "Which port?";
    // Newlines, tabs and runs of spaces become single spaces and the ends are trimmed; 70 x's are
    // cut to 57 with "..." added, while exactly 60 stay whole.
    QTest::newRow("lines and runs of spaces") << "Which\n\n port  \t now? " << "Which port now?";
    QTest::newRow("long") << QString(70, 'x') << QString(57, 'x') + "...";
    QTest::newRow("exactly as long as shown") << QString(60, 'y') << QString(60, 'y');
}

void TestMissedQuestions::textStarts()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QCOMPARE(textStart(text), start);
}

void TestMissedQuestions::reviewHeaderTellsTheQuestionsRecord()
{
    Exams exams;
    exams.takeExamA([](qint64) { return true; });
    QCOMPARE(windows().TestForm->session.ExamMode, int(Reviewing));
    QVERIFY(windows().TestForm->answerRecordLabel->isVisible());
    const std::map<qint64, QString> first = exams.reviewLines();
    // In the first exam each question has only the answer under review, so no "last time" clause
    // appears.
    QCOMPARE(first.at(1), QStringLiteral("Answered 1 time, right 1"));
    QCOMPARE(first.at(15), QStringLiteral("Answered 1 time, right 1"));
    windows().TestForm->Button3->click();

    exams.takeExamA([](qint64 q) { return q == 8; });
    const std::map<qint64, QString> second = exams.reviewLines();
    // Question 1 was right in the first exam and wrong now: 2 answered, 1 right, and "last time"
    // is the first exam's result, not the one under review.
    QCOMPARE(second.at(1), QStringLiteral("Answered 2 times, right 1; last time right"));
    QCOMPARE(second.at(8), QStringLiteral("Answered 2 times, right 2; last time right"));
    windows().TestForm->Button3->click();

    exams.takeExamA([](qint64 q) { return q != 1; });
    // After the third exam question 1 stands at 3 answered, right only in the first, and its last
    // time comes from the second exam, where it was wrong.
    QCOMPARE(exams.reviewLines().at(1), QStringLiteral("Answered 3 times, right 1; last time wrong"));
    // Not during an exam.
    windows().TestForm->Button3->click();
    exams.program.modal = confirmStartDialog;
    // A new exam is started straight from its action, with the start dialog confirmed, to show
    // that the header is hidden while answering.
    exams.program.start(windows().TestForm->Action[0]);
    QVERIFY(!windows().TestForm->answerRecordLabel->isVisible());
}

void TestMissedQuestions::mostMissedListedAndPractised()
{
    Exams exams;
    exams.takeExamA([](qint64) { return true; });
    windows().TestForm->Button3->click();
    exams.takeExamA([](qint64 q) { return q == 15; });
    windows().TestForm->Button3->click();
    exams.takeExamA([](qint64 q) { return q != 1; });
    windows().TestForm->Button3->click();

    QStringList rows;
    QString twice;
    exams.openHistory([&] {
        rows = rowTexts(windows().ScoreHistoryForm->missedList);
        twice = lettersHeldTwice(windows().ScoreHistoryForm).join(", ");
        QVERIFY(windows().ScoreHistoryForm->practiseButton->isEnabled());
        windows().ScoreHistoryForm->practiseButton->click();
    });
    // Over the three exams question 1 is right once in three and question 8 twice in three, while
    // 15, right each time, is never missed. Rows read number|answered|right|section|text start,
    // lowest share first, and the newline in question 1's text becomes a space.
    QCOMPARE(rows, (QStringList{"1|3|1|Planning|Question 1 asks something.",
                                "8|3|2|Installation and Configuration|Which of these services keeps the clocks of "
                                "every server..."}));
    // Any letters lettersHeldTwice reports on the form are printed as the failure message; the
    // list must be empty.
    QVERIFY2(twice.isEmpty(), qPrintable(twice));
    QCOMPARE(exams.startTitle, QStringLiteral("Missed Questions"));
    // Clicking practise goes through the start dialog titled "Missed Questions" and leaves a new
    // exam running with just the listed questions; the test does not rely on their order in the
    // set, hence the sort.
    QCOMPARE(windows().TestForm->session.ExamMode, int(ExamRunning));
    QCOMPARE(windows().TestForm->session.ExamTitle, QStringLiteral("Missed Questions"));
    std::vector<qint64> questions = windows().TestForm->session.dtCurrentSet.integersOf("Q_OR_NUMBER");
    std::sort(questions.begin(), questions.end());
    QCOMPARE(questions, (std::vector<qint64>{1, 8}));
}

void TestMissedQuestions::practiceWaitsForTheExamToEnd()
{
    Exams exams;
    QStringList empty;
    exams.openHistory([&] {
        empty = rowTexts(windows().ScoreHistoryForm->missedList);
        QVERIFY(!windows().ScoreHistoryForm->practiseButton->isEnabled());
    });
    // An empty history shows one placeholder row: the text fills the first column and the other
    // four cells are empty, hence the four bars.
    QCOMPARE(empty, QStringList{"No question answered twice has been missed yet||||"});
    exams.takeExamA([](qint64) { return false; });
    windows().TestForm->Button3->click();
    exams.takeExamA([](qint64) { return false; });
    // In review the exam is still on: the list is there, the practice waits.
    exams.openHistory([&] {
        // Two exams with every answer wrong leave questions 1, 8 and 15 each answered and missed
        // twice, so all three are listed even while the second exam is still in review.
        QCOMPARE(windows().ScoreHistoryForm->missedList->topLevelItemCount(), 3);
        QVERIFY(!windows().ScoreHistoryForm->practiseButton->isEnabled());
        const QString twice = lettersHeldTwice(windows().ScoreHistoryForm).join(", ");
        QVERIFY2(twice.isEmpty(), qPrintable(twice));
    });
}

void TestMissedQuestions::reviewGoesOnWhenAnswersCannotBeWritten()
{
    Exams exams;
    exams.takeExamA([](qint64) { return false; });
    windows().TestForm->Button3->click();
    // Renaming R_CHOSEN in the answers table of history.DAT makes writing the next exam's answers
    // fail.
    runSql(exams.program.folder.file("history.DAT"), QStringLiteral("ALTER TABLE answers RENAME COLUMN R_CHOSEN TO X"));
    exams.program.messages.clear();
    exams.takeExamA([](qint64) { return true; });
    QCOMPARE(windows().TestForm->session.ExamMode, int(Reviewing));
    // With no answers recorded, the review header stays empty instead of showing a record.
    QCOMPARE(windows().TestForm->answerRecordLabel->text(), QString());
    QCOMPARE(exams.program.messages.size(), 2); // whether to end the exam, and that it was not recorded
    QVERIFY(exams.program.messages.last().contains(QStringLiteral("This exam was not added to the score history.")));
}

void TestMissedQuestions::examsListedWhenMissedQuestionsCannotBeRead()
{
    Exams exams;
    for (int i = 0; i < 2; ++i) {
        exams.takeExamA([](qint64) { return false; });
        windows().TestForm->Button3->click();
    }
    // Two graded exams are in the history; removing veldra.DAT makes the missed questions
    // unreadable, while the exam list still loads.
    QVERIFY(QFile::remove(exams.program.folder.file("veldra.DAT")));
    exams.program.messages.clear();
    int listed = 0;
    exams.openHistory([&] {
        listed = windows().ScoreHistoryForm->historyList->topLevelItemCount();
        QVERIFY(!windows().ScoreHistoryForm->practiseButton->isEnabled());
    });
    // Both exams are still listed, and exactly one message names the file and says that the missed
    // list cannot be shown.
    QCOMPARE(listed, 2);
    QCOMPARE(exams.program.messages.size(), 1);
    const QString told = exams.program.messages.last();
    QVERIFY2(told.contains(QStringLiteral("veldra.DAT")) &&
                 told.contains(QStringLiteral("The most missed questions cannot be shown.")),
             qPrintable(told));
}

QTEST_MAIN(TestMissedQuestions)
#include "tst_missedquestions.moc"
