/*
 * Tests how each graded exam's per-item answers are recorded, stored and shown. ItemTraces keeps
 * each item's time on screen and whether its key was shown. gradedAnswers turns an answer sheet
 * plus those traces into GradedAnswer rows. HistoryFile writes and reads those rows beside the
 * exam records in the history file, and examTimes summarises them per exam. The Exams fixture
 * fixes the clock through ClockSeam and opens the exam window. Its tests drive the real forms by
 * answering dialogs in program.modal, so startExamA must run before any item is clicked and grade
 * closes each run.
 */
#include "exam/ItemTraces.h"
#include "exam/NameUnit.h"
#include "exam/TestForm.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ScoreUnit.h"
#include "history/ExamTimes.h"
#include "history/GradedAnswers.h"
#include "history/HistoryFile.h"
#include "history/ScoreHistoryUnit.h"
#include "platform/Clock.h"
#include "store/Fields.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>

namespace {

using Choice = std::array<bool, 6>;

// A choice item's answer, or with a typed response a short-answer item's.
AnswerRecord answerOf(const Choice& chosen, const QString& typed = QString())
{
    AnswerRecord r;
    r.Chosen = chosen;
    // isNull rather than isEmpty, so QString("") still makes a short-answer item with an empty
    // response; the "typed" rows of answeredWithTheKey rely on this.
    if (!typed.isNull()) {
        ItemKey key;
        key.kind = ItemKind::ShortAnswer;
        // Only the short-answer kind and its accepted list are set, which is all that
        // answeredWithKey needs from a key here.
        key.accepted = QStringList{"Paris"};
        r.Key = std::make_shared<const ItemKey>(key);
        r.Response = typed;
    }
    return r;
}
// ItemTraces takes its times in days, so one second is 1000 / MsecsPerDay of a day (see
// timeOnScreen).
constexpr double MsecsPerDay = 86400000.0;

// An exam as a history from before answers were kept holds it: its record only.
ExamResult recordOnlyExam()
{
    ExamResult earlier;
    // Dated in March, before the fixture's May clock, so record-only exams sort as older than any
    // exam taken in a test.
    earlier.gradedAt = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    earlier.candidateName = QStringLiteral("Earlier");
    earlier.examTitle = QStringLiteral("Practice Exam B");
    earlier.items = 4;
    earlier.correct = 3;
    // Three of four correct gives 750, matching the score the graded exams show: correct / items ×
    // 1000, such as 333 for one of three.
    earlier.score = 750;
    earlier.sections[0] = {4, 3, 75};
    return earlier;
}

// The sample bank: practice exam A holds three questions, keyed b.
struct Exams {
    Exams()
    {
        // Every test starts at the same local moment, so gradedAt and the times derived from it
        // can be compared exactly.
        ClockSeam::setNow(QDateTime(QDate(2026, 5, 4), QTime(9, 0)).toMSecsSinceEpoch());
        program.showExamWindow();
    }
    // Resets the seam so a test's clock moves do not reach the next test.
    ~Exams() { ClockSeam::reset(); }

    void startExamA(const QString& name = QStringLiteral("Ann"))
    {
        // Runs for each modal dialog while starting: it types the candidate's name into the name
        // form, then lets confirmStartDialog close whichever window is open.
        program.modal = [name](QDialog* window) {
            if (window == windows().NameForm)
                windows().NameForm->NameEdit->setText(name);
            return confirmStartDialog(window);
        };
        // Action[0] starts practice exam A; the lambda above must already be in place because
        // start opens the dialogs.
        program.start(windows().TestForm->Action[0]);
    }

    // Gives the items of practice exam A these answers (radio button 0 to 5, -1 for none), moving
    // on after each item's seconds on screen, then grades it.
    void takeExamA(const std::vector<int>& choices, const std::vector<int>& seconds = {},
                   const QString& name = QStringLiteral("Ann"))
    {
        startExamA(name);
        // choices must hold at least ItemCount entries. With no seconds given, each item is on
        // screen for one second.
        for (int i = 0; i < windows().TestForm->session.ItemCount; ++i) {
            if (choices[i] >= 0)
                windows().TestForm->RadioButton[choices[i]]->click();
            ClockSeam::advance(i < int(seconds.size()) ? seconds[i] * 1000 : 1000);
            windows().TestForm->NextButton->click();
        }
        grade();
    }

    void grade()
    {
        // Closes the score window through BitBtn1 and answers OK to any other dialog, such as a
        // confirmation to grade.
        program.modal = [](QDialog* window) {
            if (window == windows().ScoreForm)
                windows().ScoreForm->BitBtn1->click();
            return ModalResult::OK;
        };
        windows().TestForm->GradeButton->click();
    }

    // Each item's Q_OR_NUMBER in exam order.
    std::vector<qint64> questions() const { return windows().TestForm->session.dtCurrentSet.integersOf("Q_OR_NUMBER"); }

    // Built fresh on each call over the session's database, so every read sees what has been
    // written so far.
    HistoryFile history() const { return HistoryFile(windows().TestForm->session.DBISAMSession1); }

    ProgramUnderTest program;
};

} // namespace

class TestGradedAnswers : public QObject {
    Q_OBJECT

private slots:
    void answeredWithTheKey_data();
    void answeredWithTheKey();
    void timeOnScreen();
    void answersFromTheSheet();
    void everyItemIsRecordedOnceAtGrading();
    void cancelledGradingRecordsNoAnswers();
    void pausedTimeIsNotOnScreen();
    void wallClockMovedLeavesTheTimesAlone();
    void learnNowIsFlagged();
    void deletingAnExamDeletesItsAnswers();
    void historyWithoutAnswersGainsThemKeepingItsRecords();
    void answersLeftByAnotherCopyAreNotTakenForANewExam();
    void failedAnswersLeaveNoRecordEither();
    void answersCannotBeRightAreLeftOut();
    void storedChoiceCanBeRight_data();
    void storedChoiceCanBeRight();
    void responsesAreKeptWithTheirKind();
    void answersComeInTimeOrder();
    void reviewShowsEachItemsTimeOnScreen();
    void examTimes_data();
    void examTimes();
    void scoreHistoryShowsEachExamsTimes();
    void answersFollowTheirExamsInDateThenRecordOrder();
};

void TestGradedAnswers::answeredWithTheKey_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<Choice>("atKey");
    QTest::addColumn<Choice>("graded");
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<QString>("typedAtKey"); // null for a choice item
    QTest::addColumn<QString>("typedGraded");
    const Choice none{}, a{true}, b{false, true};
    // Columns per row: key shown, answer when the key was shown, answer at grading, expected
    // verdict, and the typed responses at the key and at grading. withKey is true when the graded
    // answer did not exist when the key was first shown.
    QTest::newRow("key never shown") << false << none << b << false << QString() << QString();
    QTest::newRow("shown before any answer") << true << none << b << true << QString() << QString();
    QTest::newRow("shown and left unanswered") << true << none << none << true << QString() << QString();
    QTest::newRow("shown after the answer, kept") << true << a << a << false << QString() << QString();
    QTest::newRow("shown after the answer, changed") << true << a << b << true << QString() << QString();
    QTest::newRow("shown after the answer, taken back") << true << a << none << true << QString() << QString();
    QTest::newRow("typed: shown before any answer") << true << none << none << true << QString("") << QString("Paris");
    // Blanks only count as no answer, so "Paris" typed after the key is the key's.
    QTest::newRow("typed: shown after blanks only")
        << true << none << none << true << QString("  ") << QString("Paris");
    QTest::newRow("typed: shown after the answer, kept")
        << true << none << none << false << QString("Rome") << QString("Rome");
    QTest::newRow("typed: shown after the answer, changed")
        << true << none << none << true << QString("Rome") << QString("Paris");
    QTest::newRow("typed: key never shown") << false << none << none << false << QString("") << QString("Paris");
}

void TestGradedAnswers::answeredWithTheKey()
{
    QFETCH(bool, shown);
    QFETCH(Choice, atKey);
    QFETCH(Choice, graded);
    QFETCH(bool, withKey);
    QFETCH(QString, typedAtKey);
    QFETCH(QString, typedGraded);
    ItemTraces traces;
    // One item, put on screen at time 0 so keyShown has a current item to flag.
    traces.start(1);
    traces.show(1, 0);
    if (shown)
        traces.keyShown(answerOf(atKey, typedAtKey));
    // A second look at the key later does not make the first answer the key's.
    if (shown)
        traces.keyShown(answerOf(graded, typedGraded));
    QCOMPARE(answeredWithKey(traces.items().front(), answerOf(graded, typedGraded)), withKey);
}

void TestGradedAnswers::timeOnScreen()
{
    ItemTraces traces;
    traces.start(3);
    // One second as a fraction of a day; t0 is day 20000.
    const double s = 1000 / MsecsPerDay;
    const double t0 = 20000;
    traces.show(1, t0);
    traces.show(2, t0 + 5 * s);
    traces.show(2, t0 + 6 * s); // still the same item: it goes on counting
    // Item 2 has had 5 s to 8 s, so 3 s. Item 1 picks up 5 s here and 2 s more when item 3 appears
    // at 10 s.
    traces.show(1, t0 + 8 * s);
    traces.show(3, t0 + 10 * s);
    traces.show(1, t0 + 4 * s); // the clock set back: no time taken away
    // Item 3 gets nothing for the backwards step from 10 s to 4 s. Item 1 then runs from 4 s to 7
    // s: 5 + 2 + 3 = 10 s.
    traces.stop(t0 + 7 * s);
    QCOMPARE(traces.items()[0].msecsOnScreen, qint64(10000));
    QCOMPARE(traces.items()[1].msecsOnScreen, qint64(3000));
    QCOMPARE(traces.items()[2].msecsOnScreen, qint64(0));
    // After the exam ends nothing counts.
    traces.stop(t0 + 100 * s);
    QCOMPARE(traces.items()[0].msecsOnScreen, qint64(10000));
}

void TestGradedAnswers::answersFromTheSheet()
{
    AnswerSheetArray sheet(3);
    // Chosen b and d; the two flags come back as correct and marked, and 4 as the section.
    sheet[0] = {{false, true, false, true}, true, true, 4, {}, {}};
    sheet[1] = {{}, false, false, 6, {}, {}};
    sheet[2] = {{true}, false, false, 1, {}, {}};
    std::vector<ItemTrace> traces(3);
    traces[0].msecsOnScreen = 1499;
    traces[1].msecsOnScreen = 1500;
    traces[2].keyShown = true;
    // The question numbers are given in item order; true makes every row fromUserSet.
    const std::vector<GradedAnswer> a = gradedAnswers(sheet, {17, 3, 250}, traces, true);
    QCOMPARE(int(a.size()), 3);
    QCOMPARE(a[0].item, 1);
    QCOMPARE(a[0].question, qint64(17));
    QCOMPARE(a[0].section, 4);
    QCOMPARE(a[0].chosen, QStringLiteral("bd"));
    QVERIFY(a[0].correct && a[0].marked && !a[0].keyShown && a[0].fromUserSet);
    // Seconds round to the nearest whole second, halves up: 1499 ms gives 1 and 1500 ms gives 2.
    QCOMPARE(a[0].seconds, 1);
    QCOMPARE(a[1].chosen, QString());
    QCOMPARE(a[1].seconds, 2);
    QCOMPARE(a[2].item, 3);
    QCOMPARE(a[2].question, qint64(250));
    // keyShown comes from the trace alone; item 3 chose a, but the sheet does not mark it correct.
    QVERIFY(a[2].keyShown && !a[2].correct);
}

void TestGradedAnswers::everyItemIsRecordedOnceAtGrading()
{
    Exams exams;
    exams.startExamA();
    windows().TestForm->RadioButton[1]->click();
    windows().TestForm->MarkBox->click();
    ClockSeam::advance(4000);
    windows().TestForm->NextButton->click();
    ClockSeam::advance(7000);
    windows().TestForm->NextButton->click();
    windows().TestForm->RadioButton[0]->click();
    ClockSeam::advance(2000);
    // Item 2 has had 7 s so far and gets 3 s more here, making 10. Item 3 keeps its 2 s.
    windows().TestForm->PrevButton->click(); // back to item 2 for another three seconds
    ClockSeam::advance(3000);
    // Read before grading, while the session still holds the exam's question set.
    const std::vector<qint64> questions = exams.questions();
    exams.grade();

    const std::vector<ExamResult> results = exams.history().read();
    QCOMPARE(int(results.size()), 1);
    const std::vector<GradedAnswer> answers = exams.history().answers();
    QCOMPARE(int(answers.size()), 3);
    const std::vector<int> seconds{4, 10, 2};
    const QStringList chosen{"b", "", "a"};
    for (int i = 0; i < 3; ++i) {
        const GradedAnswer& a = answers[i];
        QCOMPARE(a.examId, results.front().recordId);
        QCOMPARE(a.gradedAt, results.front().gradedAt);
        QCOMPARE(a.item, i + 1);
        QVERIFY(!a.fromUserSet);
        QCOMPARE(a.question, questions[i]);
        // The recorded section must match the sheet's for the same item.
        QCOMPARE(a.section, int(windows().TestForm->session.AnswerSheet[i].Section));
        QCOMPARE(a.chosen, chosen[i]);
        QCOMPARE(a.correct, i == 0);
        QCOMPARE(a.marked, i == 0);
        QVERIFY(!a.keyShown);
        QCOMPARE(a.seconds, seconds[i]);
    }
    // The figures agree with the score window's.
    QCOMPARE(results.front().correct, 1);
    // One of three right: 1/3 × 1000 shows as 333.
    QVERIFY(windows().ScoreForm->TotalLabel->text().contains(QStringLiteral("Your Score: 333")));

    // Showing the score again in review, and the time spent there, record nothing more.
    QCOMPARE(windows().TestForm->session.ExamMode, int(Reviewing));
    ClockSeam::advance(60000);
    windows().TestForm->NextButton->click();
    windows().TestForm->GradeButton->click();
    QCOMPARE(int(exams.history().answers().size()), 3);
}

void TestGradedAnswers::cancelledGradingRecordsNoAnswers()
{
    Exams exams;
    // The message box during grading is answered Cancel, so grading stops and the exam keeps
    // running.
    exams.program.answers = {MsgButton::Cancel};
    exams.takeExamA({1, 1, 1});
    QCOMPARE(windows().TestForm->session.ExamMode, int(ExamRunning));
    QVERIFY(exams.history().answers().empty());
    // Graded later, the exam is recorded once, with its time up to then.
    ClockSeam::advance(5000);
    exams.grade();
    const std::vector<GradedAnswer> answers = exams.history().answers();
    QCOMPARE(int(answers.size()), 3);
    // Item 3 stayed on screen: its 1 second plus the 5 after cancelling make 6.
    QCOMPARE(answers[2].seconds, 6);
}

void TestGradedAnswers::pausedTimeIsNotOnScreen()
{
    Exams exams;
    exams.startExamA();
    ClockSeam::advance(3000);
    windows().TestForm->pauseAction->trigger();
    // Ten paused minutes, which must not count for item 1 or for the exam.
    ClockSeam::advance(600000);
    windows().TestForm->resumeButton->click();
    ClockSeam::advance(2000);
    exams.grade();
    const std::vector<GradedAnswer> answers = exams.history().answers();
    QCOMPARE(int(answers.size()), 3);
    // Item 1 gets 3 s before the pause and 2 s after it.
    QCOMPARE(answers[0].seconds, 5);
    QCOMPARE(answers[1].seconds, 0);
    // Five seconds of work: the ten minutes' pause is not in the exam's minutes either.
    QCOMPARE(exams.history().read().front().minutesUsed, 1);
}

void TestGradedAnswers::wallClockMovedLeavesTheTimesAlone()
{
    Exams exams;
    exams.startExamA();
    const QDateTime started = localNow();
    ClockSeam::advance(3000);
    // The wall clock jumps a day ahead, but only the seam's elapsed time counts for the item: 3 s
    // + 2 s = 5.
    ClockSeam::setNow(started.addDays(1).toMSecsSinceEpoch());
    ClockSeam::advance(2000);
    windows().TestForm->NextButton->click();
    // Set two hours back from the start; item 2 still gets the 62 s that pass afterwards.
    ClockSeam::setNow(started.addSecs(-7200).toMSecsSinceEpoch());
    ClockSeam::advance(62'000);
    exams.grade();
    const std::vector<GradedAnswer> answers = exams.history().answers();
    QCOMPARE(int(answers.size()), 3);
    QCOMPARE(answers[0].seconds, 5);
    QCOMPARE(answers[1].seconds, 62);
    const ExamResult graded = exams.history().read().front();
    // 67 seconds of work in all show as 2 minutes.
    QCOMPARE(graded.minutesUsed, 2);
    // The wall clock only dates the exam.
    QCOMPARE(graded.gradedAt, started.addSecs(-7200 + 62));
}

void TestGradedAnswers::learnNowIsFlagged()
{
    Exams exams;
    exams.startExamA();
    // Every item of exam A is keyed b, so all three end up correct. Only their keyShown flags
    // differ.
    windows().TestForm->LearnButton->click(); // item 1: the key before any answer
    windows().TestForm->RadioButton[1]->click();
    windows().TestForm->NextButton->click();
    windows().TestForm->RadioButton[1]->click(); // item 2: answered, then the key: still the candidate's own
    windows().TestForm->LearnButton->click();
    windows().TestForm->NextButton->click();
    windows().TestForm->RadioButton[0]->click(); // item 3: answered, the key, then changed to it
    windows().TestForm->LearnButton->click();
    windows().TestForm->RadioButton[1]->click();
    // Going back and forward shows item 3 again with its answer already in place.
    windows().TestForm->PrevButton->click();
    windows().TestForm->NextButton->click(); // the answer shown again is no new answer
    exams.grade();
    const std::vector<GradedAnswer> answers = exams.history().answers();
    QCOMPARE(int(answers.size()), 3);
    QCOMPARE(answers[0].keyShown, true);
    QCOMPARE(answers[1].keyShown, false);
    QCOMPARE(answers[2].keyShown, true);
    for (const GradedAnswer& a : answers)
        QVERIFY(a.correct);
}

void TestGradedAnswers::deletingAnExamDeletesItsAnswers()
{
    Exams exams;
    for (const char* name : {"One", "Two", "Three"}) {
        exams.takeExamA({1, 0, 1}, {}, name);
        // Button3 leaves review so the next takeExamA can start a new exam.
        windows().TestForm->Button3->click();
    }
    const std::vector<ExamResult> results = exams.history().read();
    QCOMPARE(int(exams.history().answers().size()), 9);
    // Yes answers the confirmation before deleting.
    exams.program.answers = {MsgButton::Yes};
    exams.program.modal = [](QDialog* window) {
        // The history list is built before the callback runs, so the row can be selected and
        // deleted inside it.
        return operate(window, [] {
            // Newest first: "Three" at the top, "One" at the bottom.
            windows().ScoreHistoryForm->historyList->topLevelItem(1)->setSelected(true);
            windows().ScoreHistoryForm->deleteButton->click();
        });
    };
    windows().TestForm->ScoreHistory1->trigger();
    const std::vector<GradedAnswer> left = exams.history().answers();
    QCOMPARE(int(left.size()), 6);
    QSet<qint64> exams_;
    for (const GradedAnswer& a : left)
        exams_.insert(a.examId);
    // read() lists newest first, so results[1] is "Two", the deleted exam.
    QCOMPARE(exams_, (QSet<qint64>{results[0].recordId, results[2].recordId}));
    QCOMPARE(int(exams.history().read().size()), 2);
}

void TestGradedAnswers::historyWithoutAnswersGainsThemKeepingItsRecords()
{
    Exams exams;
    // A history from before answers were kept: records only.
    const ExamResult earlier = recordOnlyExam();
    // Added twice, with no answers, to show that two identical record-only rows both survive the
    // answers being added.
    exams.history().add(earlier);
    exams.history().add(earlier);
    QVERIFY(exams.history().answers().empty());

    exams.takeExamA({1, 1, 0});
    const std::vector<ExamResult> results = exams.history().read();
    QCOMPARE(int(results.size()), 3);
    QCOMPARE(results[1].candidateName, QStringLiteral("Earlier"));
    QCOMPARE(results[2].candidateName, QStringLiteral("Earlier"));
    // The second old record keeps its own figures as well.
    QCOMPARE(results[1].correct, 3);
    const std::vector<GradedAnswer> answers = exams.history().answers();
    QCOMPARE(int(answers.size()), 3);
    for (const GradedAnswer& a : answers)
        QCOMPARE(a.examId, results[0].recordId);
}

void TestGradedAnswers::answersLeftByAnotherCopyAreNotTakenForANewExam()
{
    Exams exams;
    exams.takeExamA({1, 1, 1});
    windows().TestForm->Button3->click();
    // The newest record; it is the only one at this point.
    const qint64 first = exams.history().read().front().recordId;
    // A copy of the program that knows no answers deletes the exam and leaves its answers.
    runSql(exams.program.folder.file("history.DAT"), QStringLiteral("DELETE FROM history"));
    // Answers whose exam record is gone are not returned.
    QVERIFY(exams.history().answers().empty());
    exams.takeExamA({0, 0, 0});
    const std::vector<ExamResult> results = exams.history().read();
    QCOMPARE(int(results.size()), 1);
    QCOMPARE(results.front().recordId, first); // SQLite gave the number again
    const std::vector<GradedAnswer> answers = exams.history().answers();
    // The stale rows under the reused id do not join the new exam: only its three answers, all
    // "a", are read.
    QCOMPARE(int(answers.size()), 3);
    for (const GradedAnswer& a : answers)
        QCOMPARE(a.chosen, QStringLiteral("a"));
}

void TestGradedAnswers::failedAnswersLeaveNoRecordEither()
{
    Exams exams;
    exams.takeExamA({1, 1, 1});
    windows().TestForm->Button3->click();
    // The answers cannot be written (a full disk would do the same half-way through the items).
    runSql(exams.program.folder.file("history.DAT"),
           QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON answers WHEN NEW.R_ITEM = 2 "
                          "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
    // Cleared so that only messages from the failing exam are checked.
    exams.program.messages.clear();
    // This run chooses b, a, b, so its item 2 answer is the one the trigger refuses.
    exams.takeExamA({1, 0, 1});
    const QString told = exams.program.messages.join('\n');
    QVERIFY2(told.contains(QStringLiteral("This exam was not added to the score history.")), qPrintable(told));
    // The score window still shows the grade: two of three right is 667, though nothing of this
    // exam was stored.
    QVERIFY(windows().ScoreForm->TotalLabel->text().contains(QStringLiteral("Your Score: 667")));
    QCOMPARE(int(exams.history().read().size()), 1);
    // Still only the first exam's record and its three answers: the refused exam's item 1 answer
    // was not kept either.
    QCOMPARE(int(exams.history().answers().size()), 3);
}

void TestGradedAnswers::answersCannotBeRightAreLeftOut()
{
    Exams exams;
    exams.takeExamA({1, 1, 1});
    const QString file = exams.program.folder.file("history.DAT");
    // "bx" holds a letter past f, so soundChosen rejects the row.
    runSql(file, QStringLiteral("UPDATE answers SET R_CHOSEN='bx' WHERE R_ITEM=1"));
    // A section number not in use for the bank drops item 2 as well, leaving only item 3.
    runSql(file, QStringLiteral("UPDATE answers SET Q_SECT=9 WHERE R_ITEM=2"));
    const std::vector<GradedAnswer> answers = exams.history().answers();
    QCOMPARE(int(answers.size()), 1);
    QCOMPARE(answers.front().item, 3);
    // An exam record that cannot be right takes its answers out of use with it.
    runSql(file, QStringLiteral("UPDATE history SET H_SCORE=2000"));
    // A score above the 1000 that a full mark gives.
    QVERIFY(exams.history().answers().empty());
}

void TestGradedAnswers::storedChoiceCanBeRight_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("sound");
    // Plain letters a to f stand for a choice item's boxes, at most six. A "kind:" prefix marks
    // other items, and the kind ends at the first colon.
    QTest::newRow("none") << "" << true;
    QTest::newRow("letters") << "bd" << true;
    QTest::newRow("all six") << "abcdef" << true;
    QTest::newRow("seven") << "abcdefa" << false;
    QTest::newRow("a letter past f") << "bx" << false;
    QTest::newRow("typed") << "shortanswer:bx" << true;
    // Only the first colon ends the kind, so a typed answer may hold colons.
    QTest::newRow("typed with a colon") << "shortanswer:10:30" << true;
    QTest::newRow("number") << "numerical:3,5" << true;
    // Matching and ordering need a comma-separated list of integers; -1 is allowed.
    QTest::newRow("matched") << "matching:2,-1,0" << true;
    QTest::newRow("ordered") << "ordering:1,0,2" << true;
    QTest::newRow("matched, not numbers") << "matching:two" << false;
    QTest::newRow("ordered, nothing") << "ordering:" << false;
    QTest::newRow("no kind") << ":bd" << false;
    // A choice item's answer is never prefixed, so a "choice:" kind is refused.
    QTest::newRow("a choice's kind named") << "choice:bd" << false;
    QTest::newRow("an unknown kind") << "essay:words" << false;
    // 9000 characters is over the length a typed answer may have.
    QTest::newRow("typed, too long") << "shortanswer:" + QString(9000, 'x') << false;
}

void TestGradedAnswers::storedChoiceCanBeRight()
{
    QFETCH(QString, chosen);
    QFETCH(bool, sound);
    QCOMPARE(soundChosen(chosen), sound);
}

// A typed answer is kept as typed and read back, beside the letters of a choice item.
void TestGradedAnswers::responsesAreKeptWithTheirKind()
{
    ItemKey typed;
    typed.kind = ItemKind::ShortAnswer;
    typed.accepted = QStringList{"Paris"};
    ItemKey order;
    order.kind = ItemKind::Ordering;
    order.order = QStringList{"x", "y", "z"};
    AnswerSheetArray sheet(4);
    for (AnswerRecord& r : sheet)
        r.Section = 1;
    sheet[0].Key = std::make_shared<const ItemKey>(typed);
    // Kept exactly as typed, surrounding spaces included.
    sheet[0].Response = QStringLiteral(" Paris, France ");
    sheet[1].Key = sheet[0].Key;
    // Blanks only are stored as an empty string, like an unanswered choice item.
    sheet[1].Response = QStringLiteral("  ");
    sheet[2].Key = std::make_shared<const ItemKey>(order);
    sheet[2].Response = QStringLiteral("2,0,1");
    sheet[3].Chosen[1] = true;
    // No traces and not from a user set; only the chosen text is checked.
    const std::vector<GradedAnswer> answers = gradedAnswers(sheet, {1, 2, 3, 4}, {}, false);
    QCOMPARE(answers[0].chosen, QStringLiteral("shortanswer: Paris, France "));
    QCOMPARE(answers[1].chosen, QString());
    QCOMPARE(answers[2].chosen, QStringLiteral("ordering:2,0,1"));
    QCOMPARE(answers[3].chosen, QStringLiteral("b"));
    for (const GradedAnswer& a : answers)
        QVERIFY(soundChosen(a.chosen));
}

void TestGradedAnswers::answersComeInTimeOrder()
{
    Exams exams;
    exams.takeExamA({1, 1, 1}, {}, QStringLiteral("Later"));
    windows().TestForm->Button3->click();
    exams.takeExamA({0, 0, 0}, {}, QStringLiteral("Earlier"));
    // The clock was set back: graded second, dated first.
    runSql(exams.program.folder.file("history.DAT"),
           QStringLiteral("UPDATE history SET H_DATE='2020-01-01T10:00:00' WHERE H_NAME='Earlier'"));
    // The "Earlier" exam chose a, the other b, so the letters show which exam each answer belongs
    // to.
    const std::vector<GradedAnswer> answers = exams.history().answers();
    QCOMPARE(int(answers.size()), 6);
    QStringList order;
    for (const GradedAnswer& a : answers)
        order << a.chosen + QString::number(a.item);
    // Sorted by the exams' dates and not by the order they were graded, so the backdated exam's
    // answers come first.
    QCOMPARE(order, (QStringList{"a1", "a2", "a3", "b1", "b2", "b3"}));
}

void TestGradedAnswers::reviewShowsEachItemsTimeOnScreen()
{
    Exams exams;
    // Item times of 12, 75 and 3 seconds, shown in review as m:ss.
    exams.takeExamA({1, 1, 1}, {12, 75, 3});
    QCOMPARE(windows().TestForm->session.ExamMode, int(Reviewing));
    QVERIFY(windows().TestForm->itemTimeLabel->isVisible());
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        shown << windows().TestForm->itemTimeLabel->text();
        // Time spent in review is not the exam's.
        ClockSeam::advance(60000);
        windows().TestForm->NextButton->click();
    }
    // 75 seconds shows as 1:15; the minute spent on each item in review is not added.
    QCOMPARE(shown, (QStringList{"Time on this item: 0:12", "Time on this item: 1:15", "Time on this item: 0:03"}));

    // The next exam runs without it.
    windows().TestForm->Button3->click();
    exams.startExamA();
    QVERIFY(!windows().TestForm->itemTimeLabel->isVisible());
}

void TestGradedAnswers::examTimes_data()
{
    // Each answer as exam:item:seconds.
    QTest::addColumn<QStringList>("answers");
    // Each expected entry is exam id, rounded average seconds, and up to five slowest items as
    // item/seconds.
    QTest::addColumn<QStringList>("expected"); // exam:average:slowest items as item/seconds
    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("one exam, slowest first")
        << QStringList{"7:1:12", "7:2:75", "7:3:3"} << QStringList{"7:30:2/75 1/12 3/3"};
    // 3 / 2 = 1.5 rounds to 2.
    QTest::newRow("average rounds halves up") << QStringList{"1:1:1", "1:2:2"} << QStringList{"1:2:2/2 1/1"};
    QTest::newRow("average rounds down under a half")
        << QStringList{"1:1:1", "1:2:1", "1:3:2"} << QStringList{"1:1:3/2 1/1 2/1"};
    QTest::newRow("ties keep the item order")
        << QStringList{"1:3:5", "1:1:5", "1:2:5"} << QStringList{"1:5:1/5 2/5 3/5"};
    QTest::newRow("only the five slowest") << QStringList{"1:1:1", "1:2:9", "1:3:2", "1:4:8", "1:5:3", "1:6:7", "1:7:4"}
                                           << QStringList{"1:5:2/9 4/8 6/7 7/4 5/3"};
    QTest::newRow("exams apart") << QStringList{"2:1:4", "5:1:10", "2:2:6", "5:2:0"}
                                 << QStringList{"2:5:2/6 1/4", "5:5:1/10 2/0"};
}

void TestGradedAnswers::examTimes()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, expected);
    std::vector<GradedAnswer> graded;
    for (const QString& a : answers) {
        GradedAnswer g;
        // Parses "exam:item:seconds" into the three fields that examTimes reads.
        g.examId = a.section(':', 0, 0).toLongLong();
        g.item = a.section(':', 1, 1).toInt();
        g.seconds = a.section(':', 2, 2).toInt();
        graded.push_back(g);
    }
    QStringList got;
    // Iterates the summaries in the order examTimes yields them, as exam id with its times.
    for (const auto& [exam, times] : ::examTimes(graded)) {
        QStringList slowest;
        for (const GradedAnswer& a : times.slowest)
            slowest << QStringLiteral("%1/%2").arg(a.item).arg(a.seconds);
        got << QStringLiteral("%1:%2:%3").arg(exam).arg(times.averageSeconds()).arg(slowest.join(' '));
    }
    QCOMPARE(got, expected);
}

void TestGradedAnswers::scoreHistoryShowsEachExamsTimes()
{
    Exams exams;
    // An exam from before answers were kept has no times.
    const ExamResult earlier = recordOnlyExam();
    exams.history().add(earlier);
    exams.takeExamA({1, 0, 1}, {12, 75, 3}, QStringLiteral("First"));
    windows().TestForm->Button3->click();
    exams.takeExamA({1, 1, 1}, {4, 4, 130}, QStringLiteral("Second"));
    windows().TestForm->Button3->click();

    QStringList perItem;
    QList<QStringList> slowest;
    exams.program.modal = [&](QDialog* window) {
        return operate(window, [&] {
            QTreeWidget* list = windows().ScoreHistoryForm->historyList;
            // The per-item average is the list's last column.
            const int column = list->columnCount() - 1;
            QCOMPARE(list->headerItem()->text(column), QStringLiteral("Per item"));
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                perItem << list->topLevelItem(row)->text(column);
                // Keyboard or mouse, the current exam is the one whose items are listed.
                list->setCurrentItem(list->topLevelItem(row));
                QStringList rows;
                QTreeWidget* items = windows().ScoreHistoryForm->slowestList;
                for (int i = 0; i < items->topLevelItemCount(); ++i) {
                    QStringList cells;
                    for (int c = 0; c < items->columnCount(); ++c)
                        cells << items->topLevelItem(i)->text(c);
                    // Joins the cells with bars and strips trailing bars left by empty cells.
                    rows << cells.join('|').remove(QRegularExpression("\\|+$"));
                }
                slowest << rows;
            }
        });
    };
    windows().TestForm->ScoreHistory1->trigger();
    // Newest first. Second: 4 + 4 + 130 = 138 / 3 = 46 s, "0:46". First: 90 / 3 = 30 s. The
    // record-only exam shows nothing.
    QCOMPARE(perItem, (QStringList{"0:46", "0:30", ""}));
    // Sections are numbered from 1; item 3 of the exam just taken gives the name the row should
    // show.
    const QString section = SectionNames()[windows().TestForm->session.AnswerSheet[2].Section - 1];
    QCOMPARE(slowest.size(), 3);
    QCOMPARE(slowest[0].size(), 3);
    // Second exam's slowest item is item 3 at 130 s, shown as 2:10, answered b and so right.
    QCOMPARE(slowest[0].front(), QStringLiteral("3|2:10|right|%1").arg(section));
    QCOMPARE(slowest[1].size(), 3);
    // First exam's slowest is item 2 at 75 s, answered a against the key b, so wrong.
    QVERIFY2(slowest[1].front().startsWith(QStringLiteral("2|1:15|wrong|")), qPrintable(slowest[1].front()));
    QCOMPARE(slowest[2], QStringList{QStringLiteral("No times kept for this exam")});
}

void TestGradedAnswers::answersFollowTheirExamsInDateThenRecordOrder()
{
    Exams exams;
    const HistoryFile history = exams.history();
    const auto examAt = [](int hour) {
        ExamResult r;
        r.gradedAt = QDateTime(QDate(2026, 5, 4), QTime(hour, 0));
        r.items = 2;
        return r;
    };
    const auto answer = [](int item, const char* chosen) {
        GradedAnswer a;
        a.item = item;
        a.question = item;
        a.section = 1;
        a.chosen = QString::fromLatin1(chosen);
        return a;
    };
    // Written out of item order, one item twice, and two exams graded at the same time.
    const qint64 first = history.add(examAt(10), {answer(2, "a"), answer(1, "b"), answer(2, "c")});
    const qint64 second = history.add(examAt(9), {answer(1, "d"), answer(2, "e")});
    const qint64 third = history.add(examAt(10), {answer(1, "f")});

    // Read first so the answers can be read against these same records.
    const std::vector<ExamResult> results = history.read();
    const std::vector<GradedAnswer> answers = history.answers(results);
    QStringList order;
    for (const GradedAnswer& a : answers) {
        order << QString::number(a.examId) + a.chosen + QString::number(a.item);
        const auto exam = std::find_if(results.begin(), results.end(),
                                       [&](const ExamResult& r) { return r.recordId == a.examId; });
        QVERIFY(exam != results.end());
        QCOMPARE(a.gradedAt, exam->gradedAt);
    }
    const auto at = [](qint64 exam, const char* chosenAndItem) { return QString::number(exam) + chosenAndItem; };
    // The 9:00 exam comes first. The two 10:00 exams follow in record order. Within an exam,
    // answers go by item, and the repeated item 2 keeps its write order, a before c.
    QCOMPARE(order, (QStringList{at(second, "d1"), at(second, "e2"), at(first, "b1"), at(first, "a2"),
                                 at(first, "c2"), at(third, "f1")}));
    // Read with the records or after them, the answers are the same.
    QStringList again;
    for (const GradedAnswer& a : history.answers())
        again << QString::number(a.examId) + a.chosen + QString::number(a.item);
    // answers() without records must give the same rows in the same order as answers(results).
    QCOMPARE(again, order);
}

// Creates the Qt application and runs every private slot as a test, with its _data slot where one
// exists.
QTEST_MAIN(TestGradedAnswers)
#include "tst_gradedanswers.moc"
