/*
 * Tests how the exam window prepares an exam. Each start action (the seven practice exams, all
 * questions, a random draw or the user set) copies questions from the bank into the current set.
 * Each test builds a ProgramUnderTest over a bank and shows the exam window. It may replace the
 * modal start dialog through program.modal, then triggers an action with program.start. It then
 * inspects the session in windows().TestForm and the messages the program collected. Refused or
 * failed starts are checked too. The helpers for offered minutes, bounded spin values, draw order
 * and centred button rows are tested directly from data tables.
 */
#include "exam/NameUnit.h"
#include "exam/OfferedTime.h"
#include "exam/ProgressUnit.h"
#include "exam/SetDrawing.h"
#include "exam/TestForm.h"
#include "exam/WelcomeLayout.h"
#include "fixtures/ProgramUnderTest.h"
#include "fixtures/TypedNumber.h"
#include "platform/ShapeButton.h"
#include "platform/SpinValue.h"
#include "store/Table.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <array>
#include <map>
#include <set>

namespace {

// The bank ids of the current set's items, in exam order.
QList<int> itemOrigins()
{
    // Walks the table from its first record to eof and reads Q_OR_NUMBER from each, so the list
    // follows the order the exam presents.
    QList<int> ids;
    Table& set = windows().TestForm->session.dtCurrentSet;
    for (set.first(); !set.eof(); set.next())
        ids << int(set.fieldByName("Q_OR_NUMBER").asInteger());
    // Rewinds afterwards, so the table is left on its first record rather than past its end for
    // the checks that follow.
    set.first();
    return ids;
}

// A 21-question bank in which ids 5 and 12 belong to no exam. The data rows below count on this
// leaving 19 eligible questions: 21 minus 2.
std::vector<TestQuestion> bankWithExamZero()
{
    auto qs = sampleQuestions(21);
    qs[4].exam = 0;  // id 5
    qs[11].exam = 0; // id 12
    return qs;
}

} // namespace

class TestPreparation : public QObject {
    Q_OBJECT

private slots:
    void practiceExamHoldsItsQuestionsOnce_data();
    void practiceExamHoldsItsQuestionsOnce();
    void randomExamDrawsDistinctEligibleQuestions_data();
    void randomExamDrawsDistinctEligibleQuestions();
    void userExamCopiesTheUserSet();
    void emptyUserSetIsRefused();
    void sourceWithoutQuestionsStartsNothing();
    void randomExamWithoutEligibleQuestions();
    void fullDiskEndsTheStartCleanly();
    void damagedExamSetIsSetAside();
    void bankWithTextForNumbersIsRefused();
    void answerSheetStartsCleared();
    void drawnOrdersAreUniform_data();
    void drawnOrdersAreUniform();
    void startDialogCancelStartsNothing();
    void startDialogMinutes();
    void offeredMinutes_data();
    void offeredMinutes();
    void startDialogOffersTheExtraTime_data();
    void startDialogOffersTheExtraTime();
    void startDialogTypedNumbers_data();
    void startDialogTypedNumbers();
    void countBoxByStart_data();
    void countBoxByStart();
    void boundedSpinValue_data();
    void boundedSpinValue();
    void centredRows_data();
    void centredRows();
    void welcomeButtonsKeepTheirGapsOnResize();
};

// In these rows, exam B holds ids 2, 9 and 16, a step of seven from 2. E would hold 5, 12 and 19,
// but only 19 is left once the exam-0 ids are dropped. All Questions also drops them and holds the
// other 19.
void TestPreparation::practiceExamHoldsItsQuestionsOnce_data()
{
    QTest::addColumn<int>("action"); // 0..6 practice exams, 7 all questions
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<QString>("title");
    QTest::newRow("B") << 1 << QList<int>{2, 9, 16} << "Practice Exam B";
    QTest::newRow("E without its exam-0 question") << 4 << QList<int>{19} << "Practice Exam E";
    QList<int> all;
    for (int i = 1; i <= 21; ++i)
        if (i != 5 && i != 12)
            all << i;
    QTest::newRow("all questions") << 7 << all << "All Questions";
}

// Checks the title, the running mode, the item count and that the first record is 1. It then
// checks the copied ids, a sample of the copied fields and the "Item 1 of N" label.
void TestPreparation::practiceExamHoldsItsQuestionsOnce()
{
    QFETCH(int, action);
    QFETCH(QList<int>, expected);
    QFETCH(QString, title);
    ProgramUnderTest program(bankWithExamZero());
    program.showExamWindow();
    // Indices below 7 pick a practice exam from Action; 7 picks AllQAct.
    program.start(action < 7 ? windows().TestForm->Action[action] : windows().TestForm->AllQAct);
    QCOMPARE(windows().TestForm->session.ExamTitle, title);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QList<int> got = itemOrigins();
    QCOMPARE(windows().TestForm->session.ItemCount, expected.size());
    QCOMPARE(windows().TestForm->session.FirstRecNo, 1);
    // The ids are sorted first, because only the membership is fixed by the test, not the exam
    // order.
    std::sort(got.begin(), got.end());
    QCOMPARE(got, expected);
    // The copy carries the bank's fields.
    Table& set = windows().TestForm->session.dtCurrentSet;
    set.first();
    QCOMPARE(set.fieldByName("Q_TEXT").asString(),
             QString("Question %1").arg(set.fieldByName("Q_OR_NUMBER").asInteger()));
    // The assertions expect the sample bank to mark answer 2 as right and answer 1 as wrong, and
    // expect the copy to keep both.
    QVERIFY(set.fieldByName("A2").asBoolean());
    QVERIFY(!set.fieldByName("A1").asBoolean());
    QCOMPARE(set.recNo(), 1);
    QCOMPARE(windows().TestForm->Label1->text(), QString("Item 1 of %1").arg(expected.size()));
}

// The count typed into the dialog against the number of items expected. A count of 500 is capped
// at the 19 eligible questions.
void TestPreparation::randomExamDrawsDistinctEligibleQuestions_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("some") << 7 << 7;
    QTest::newRow("every eligible") << 19 << 19;
    QTest::newRow("more than there are") << 500 << 19;
}

void TestPreparation::randomExamDrawsDistinctEligibleQuestions()
{
    QFETCH(int, count);
    QFETCH(int, expected);
    ProgramUnderTest program(bankWithExamZero());
    program.showExamWindow();
    // The count is typed into the line edit inside SpinEdit2 before confirming, so the dialog
    // takes it from the typed text, as it would from a user.
    program.modal = [count](QDialog* w) {
        windows().NameForm->SpinEdit2->findChild<QLineEdit*>()->setText(QString::number(count));
        return confirmStartDialog(w);
    };
    program.start(windows().TestForm->RandAct);
    const QList<int> got = itemOrigins();
    QCOMPARE(got.size(), expected);
    // A set of the same size as the list proves that no question was drawn twice.
    const std::set<int> distinct(got.begin(), got.end());
    QCOMPARE(int(distinct.size()), expected);
    // The exam-0 questions, ids 5 and 12, must never be drawn.
    QVERIFY(!distinct.count(5) && !distinct.count(12));
    QCOMPARE(windows().TestForm->session.ExamTitle, QString("Random Exam"));
}

// The user set is written with gappy ids and distinct text and memo per id. Each field is then
// compared row by row against the id it carries, so a mix-up between rows would show.
void TestPreparation::userExamCopiesTheUserSet()
{
    ProgramUnderTest program;
    std::vector<TestQuestion> mine(3);
    mine[0].id = 4;
    mine[1].id = 9;
    mine[2].id = 30; // ids with gaps, as the sampler leaves them
    for (TestQuestion& q : mine) {
        q.section = 5;
        q.text = QString("mine %1").arg(q.id);
        q.memo = QString("memo %1").arg(q.id);
        q.multiple = true;
        q.key = "AB";
    }
    program.folder.writeUserSet(mine);
    program.showExamWindow();
    program.start(windows().TestForm->UserAct);
    QCOMPARE(windows().TestForm->session.ExamTitle, QString("User Exam"));
    QList<int> got = itemOrigins();
    std::sort(got.begin(), got.end());
    QCOMPARE(got, (QList<int>{4, 9, 30}));
    Table& set = windows().TestForm->session.dtCurrentSet;
    for (set.first(); !set.eof(); set.next()) {
        const qint64 id = set.fieldByName("Q_OR_NUMBER").asInteger();
        QCOMPARE(set.fieldByName("Q_TEXT").asString(), QString("mine %1").arg(id));
        QCOMPARE(set.fieldByName("U_MEMO").asString(), QString("memo %1").arg(id));
        QCOMPARE(set.fieldByName("Q_SECT").asInteger(), 5);
        // The questions were written with multiple set to true, which should arrive as a true
        // Q_TYPE.
        QVERIFY(set.fieldByName("Q_TYPE").asBoolean());
        QVERIFY(set.fieldByName("PICT1").asString().isEmpty());
        QVERIFY(set.fieldByName("PICT2").asString().isEmpty());
    }
    // The note button is expected to stay hidden for this exam.
    QVERIFY(windows().TestForm->NoteButton->isHidden());
}

// With no user set written, starting the user exam must stop at one message. No exam may start and
// the user set table must stay closed.
void TestPreparation::emptyUserSetIsRefused()
{
    ProgramUnderTest program;
    program.showExamWindow();
    bool dialogShown = false;
    // The hook only records whether the start dialog opened; the refusal has to come before it.
    program.modal = [&](QDialog*) {
        dialogShown = true;
        return ModalResult::OK;
    };
    program.start(windows().TestForm->UserAct);
    QCOMPARE(program.messages, QStringList{"User defined question set is empty!"});
    QVERIFY(!dialogShown);
    QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
    QVERIFY(!windows().TestForm->session.dtUserSet.active());
}

// The refusal must leave the welcome panel showing and the progress window hidden.
void TestPreparation::sourceWithoutQuestionsStartsNothing()
{
    auto qs = sampleQuestions(6); // exams 1..6: practice exam G has none
    ProgramUnderTest program(qs);
    program.showExamWindow();
    program.start(windows().TestForm->Action[6]);
    QCOMPARE(program.messages.size(), 1);
    QVERIFY(program.messages[0].contains("no questions"));
    QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
    QVERIFY(!windows().TestForm->Panel4->isHidden());
    QVERIFY(!windows().ProgressForm->isVisible());
}

// With every question in exam 0, a random exam finds none to draw and refuses with one message.
void TestPreparation::randomExamWithoutEligibleQuestions()
{
    auto none = sampleQuestions(3);
    for (TestQuestion& q : none)
        q.exam = 0;
    ProgramUnderTest program(none);
    program.showExamWindow();
    program.start(windows().TestForm->RandAct);
    QCOMPARE(program.messages.size(), 1);
    QVERIFY(program.messages[0].contains("no questions"));
    QCOMPARE(windows().TestForm->session.ExamMode, NoExam);

    // With questions back, a count typed as 0 still draws one.
    QVERIFY(QFile::remove(program.folder.file("veldra.DAT")));
    program.folder.writeBank(sampleQuestions(5));
    program.modal = [](QDialog* w) {
        windows().NameForm->SpinEdit2->findChild<QLineEdit*>()->setText("0");
        return confirmStartDialog(w);
    };
    // A typed 0 is raised to the lower bound of 1, so the new five-question bank yields a one-item
    // exam.
    program.start(windows().TestForm->RandAct);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QCOMPARE(windows().TestForm->session.ItemCount, 1);
}

// A write failure part way through copying the set must end the start with one message carrying
// the database error. No exam may run and both the current set and the question set must be
// closed.
void TestPreparation::fullDiskEndsTheStartCleanly()
{
    ProgramUnderTest program;
    program.showExamWindow();
    // The exam file is created ahead of time so the trigger can be attached to its ces table
    // before the exam writes into it.
    createTableFile(program.folder.file("ces.DAT"), testSession());
    // SQLite rolls the whole set back when the disk fills; the trigger does so at the third item.
    runSql(program.folder.file("ces.DAT"), "CREATE TRIGGER full AFTER INSERT ON ces WHEN (SELECT COUNT(*) FROM ces) "
                                           "> 2 BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
    program.start(windows().TestForm->Action[0]);
    QCOMPARE(program.messages.size(), 1);
    QVERIFY2(program.messages[0].contains("database or disk is full"), qPrintable(program.messages[0]));
    QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
    QVERIFY(!windows().TestForm->Panel4->isHidden());
    QVERIFY(!windows().TestForm->session.dtCurrentSet.active());
    QVERIFY(!windows().TestForm->session.dtQSet.active());

    // With room on the disk again, the next start works without a restart.
    runSql(program.folder.file("ces.DAT"), "DROP TRIGGER full");
    // The retry must add no new message and hold all three items of exam A. This shows the failed
    // start left nothing open that blocks a second one.
    program.start(windows().TestForm->Action[0]);
    QCOMPARE(program.messages.size(), 1);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QCOMPARE(itemOrigins().size(), 3);
}

// An exam file holding 4096 bytes of filler must be renamed to ces.DAT.damaged with one message. A
// new set must be built so exam B still runs. The kept file must hold exactly the bytes written.
void TestPreparation::damagedExamSetIsSetAside()
{
    ProgramUnderTest program;
    program.showExamWindow();
    {
        QFile damaged(program.folder.file("ces.DAT"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, '\x5a'));
    }
    program.start(windows().TestForm->Action[1]);
    QCOMPARE(program.messages.size(), 1);
    QVERIFY2(program.messages[0].contains("\"ces.DAT\" is damaged") &&
                 program.messages[0].contains("kept as \"ces.DAT.damaged\""),
             qPrintable(program.messages[0]));
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QCOMPARE(itemOrigins().size(), 3);
    QFile kept(program.folder.file("ces.DAT.damaged"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray(4096, '\x5a'));
}

// Text in a numeric field of question 7 must refuse the start. The message names the question and
// the field, and the question set is left closed.
void TestPreparation::bankWithTextForNumbersIsRefused()
{
    ProgramUnderTest program(bankWithExamZero());
    program.showExamWindow();
    runSql(program.folder.file("veldra.DAT"), "UPDATE veldra SET Q_SECT='x9' WHERE Q_ID=7");
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(program.messages.size(), 1);
    QVERIFY2(program.messages[0].contains("question 7, field Q_SECT"), qPrintable(program.messages[0]));
    QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
    QVERIFY(!windows().TestForm->session.dtQSet.active());
}

// A second start of All Questions after dirtying every answer record must give 21 fresh records.
// Each is unmarked and not correct, has no choice set, and has the section of its row.
void TestPreparation::answerSheetStartsCleared()
{
    ProgramUnderTest program;
    program.showExamWindow();
    program.start(windows().TestForm->AllQAct);
    // Leave traces, then start again: nothing of them may remain.
    for (AnswerRecord& r : windows().TestForm->session.AnswerSheet) {
        r.Chosen.fill(true);
        r.Marked = r.Correct = true;
    }
    windows().TestForm->CloseCurrentExam();
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(int(windows().TestForm->session.AnswerSheet.size()), 21);
    Table& set = windows().TestForm->session.dtCurrentSet;
    for (set.first(); !set.eof(); set.next()) {
        // recNo is 1-based, as FirstRecNo is, so record n maps to AnswerSheet[n - 1].
        const AnswerRecord& r = windows().TestForm->session.AnswerSheet[set.recNo() - 1];
        QCOMPARE(r.Section, int(set.fieldByName("Q_SECT").asInteger()));
        QVERIFY(!r.Marked && !r.Correct);
        QCOMPARE(r.Chosen, (std::array<bool, 6>{}));
    }
}

// drawOrder picks count of the candidates in order. Four of four has 24 orders; ordered pairs of
// five have 20.
void TestPreparation::drawnOrdersAreUniform_data()
{
    QTest::addColumn<int>("candidates");
    QTest::addColumn<int>("count");
    QTest::newRow("every order of 4") << 4 << 4;
    QTest::newRow("ordered pairs of 5") << 5 << 2;
}

void TestPreparation::drawnOrdersAreUniform()
{
    QFETCH(int, candidates);
    QFETCH(int, count);
    std::vector<int> pool;
    for (int i = 1; i <= candidates; ++i)
        pool.push_back(i * 10);
    // A fixed seed makes the 48000 draws the same on every run, so the chi-square bound cannot
    // fail by chance on one run and pass on the next.
    std::mt19937 random(12345);
    std::map<std::vector<int>, int> seen;
    const int draws = 48000;
    for (int i = 0; i < draws; ++i)
        ++seen[drawOrder(pool, count, random)];
    // The number of ordered draws is candidates × (candidates − 1) × … over count factors: 4×3×2×1
    // = 24, or 5×4 = 20.
    int outcomes = 1;
    for (int i = 0; i < count; ++i)
        outcomes *= candidates - i;
    // Every possible order must turn up at least once.
    QCOMPARE(int(seen.size()), outcomes);
    // Chi-square against the uniform distribution; the bound is far above what a fair draw gives
    // (degrees of freedom 19 or 23) and far below what a biased shuffle gives at this many draws.
    const double expected = double(draws) / outcomes;
    double chi = 0;
    for (const auto& [order, n] : seen) {
        // Each drawn order must hold count different values, with no candidate repeated.
        QCOMPARE(std::set<int>(order.begin(), order.end()).size(), size_t(count));
        chi += (n - expected) * (n - expected) / expected;
    }
    QVERIFY2(chi < 60, qPrintable(QString::number(chi)));
}

// Cancelling the start dialog must leave the window as it was. The welcome panel stays shown,
// Label3 keeps its text, Label1 stays hidden and no current set is opened.
void TestPreparation::startDialogCancelStartsNothing()
{
    ProgramUnderTest program;
    program.showExamWindow();
    program.modal = [](QDialog*) { return ModalResult::Cancel; };
    const QString label3 = windows().TestForm->Label3->text();
    program.start(windows().TestForm->Action[0]);
    QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
    QVERIFY(!windows().TestForm->Panel4->isHidden());
    QCOMPARE(windows().TestForm->Label3->text(), label3);
    QVERIFY(windows().TestForm->Label1->isHidden());
    QVERIFY(!windows().TestForm->session.dtCurrentSet.active());
}

// The dialog's minute box shows 90 for the first random exam. A stored DefaultTime of 9000 is
// shown as the 600 upper bound. A typed 30 becomes the time limit, and the next random exam offers
// 30 again.
void TestPreparation::startDialogMinutes()
{
    ProgramUnderTest program;
    program.showExamWindow();
    int shownMinutes = 0;
    program.modal = [&](QDialog* w) {
        shownMinutes = windows().NameForm->SpinEdit1->value();
        return confirmStartDialog(w);
    };
    program.start(windows().TestForm->RandAct);
    QCOMPARE(shownMinutes, 90); // the very first random exam
    windows().TestForm->CloseCurrentExam();

    windows().TestForm->DefaultTime = 9000;
    program.modal = [&](QDialog* w) {
        shownMinutes = windows().NameForm->SpinEdit1->value();
        windows().NameForm->SpinEdit1->findChild<QLineEdit*>()->setText("30");
        return confirmStartDialog(w);
    };
    program.start(windows().TestForm->Action[0]);
    QCOMPARE(shownMinutes, 600);
    // TimeLimit is held as a fraction of a day, so 30 minutes is 30 / 1440.
    QCOMPARE(windows().TestForm->session.TimeLimit, 30 / 1440.0);
    windows().TestForm->CloseCurrentExam();

    program.modal = [&](QDialog* w) {
        shownMinutes = windows().NameForm->SpinEdit1->value();
        return confirmStartDialog(w);
    };
    program.start(windows().TestForm->RandAct);
    QCOMPARE(shownMinutes, 30); // carried over, not the default
}

// offeredMinutes adds extra per cent to the default, rounds a half up and clamps to the bounds.
// For example, 90 plus 25 % is 112.5, which becomes 113. The extreme rows show that doubling a
// full-range int clamps to 600 or 1 instead of wrapping.
void TestPreparation::offeredMinutes_data()
{
    QTest::addColumn<int>("defaultTime");
    QTest::addColumn<int>("extra");
    QTest::addColumn<int>("offered");
    QTest::newRow("none") << 90 << 0 << 90;
    QTest::newRow("a quarter more, half a minute up") << 90 << 25 << 113;
    QTest::newRow("half more") << 90 << 50 << 135;
    QTest::newRow("double") << 90 << 100 << 180;
    QTest::newRow("67.5 is 68") << 45 << 50 << 68;
    QTest::newRow("2.5 is 3") << 2 << 25 << 3;
    QTest::newRow("1.25 is 1") << 1 << 25 << 1;
    QTest::newRow("8.75 is 9") << 7 << 25 << 9;
    QTest::newRow("beyond the last minute offered") << 500 << 50 << 600;
    QTest::newRow("a long default time") << 9000 << 0 << 600;
    QTest::newRow("the largest stored time, doubled") << 2147483647 << 100 << 600;
    QTest::newRow("no minutes") << 0 << 100 << 1;
    QTest::newRow("negative minutes") << -5 << 50 << 1;
    QTest::newRow("the smallest stored time, doubled") << int(-2147483647 - 1) << 100 << 1;
}

void TestPreparation::offeredMinutes()
{
    QFETCH(int, defaultTime);
    QFETCH(int, extra);
    // The bounds 1 and 600 are the ones every row's offered value is measured against.
    QTEST(::offeredMinutes(defaultTime, extra, 1, 600), "offered");
}

// The settings are stored as text. The start column picks practice exam A, all questions or a
// random exam. For example, 45 plus 25 % is 56.25, which is offered as 56.
void TestPreparation::startDialogOffersTheExtraTime_data()
{
    QTest::addColumn<QString>("defaultTime");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("start"); // 0 practice exam A, 1 all questions, 2 a random exam
    QTest::addColumn<int>("offered");
    QTest::newRow("practice exam, half more") << "90"
                                              << "50" << 0 << 135;
    QTest::newRow("all questions, a quarter more") << "45"
                                                   << "25" << 1 << 56;
    QTest::newRow("bounded") << "500"
                             << "100" << 0 << 600;
    QTest::newRow("a per cent not offered counts as none") << "90"
                                                           << "30" << 0 << 90;
    // The first start of the run a random exam: the default time, not the box's own 90.
    QTest::newRow("random exam first, half more") << "40"
                                                  << "50" << 2 << 60;
}

void TestPreparation::startDialogOffersTheExtraTime()
{
    QFETCH(QString, defaultTime);
    QFETCH(QString, extra);
    QFETCH(int, start);
    // The options are stored before the program is built, so they are in place when it starts.
    TemporarySettings settings;
    settings.setOption("DefaultTime", defaultTime);
    settings.setOption("ExtraTime", extra, "Study");
    ProgramUnderTest program;
    program.showExamWindow();
    int shownMinutes = 0;
    program.modal = [&](QDialog* w) {
        shownMinutes = windows().NameForm->SpinEdit1->value();
        return confirmStartDialog(w);
    };
    program.start(std::array<QAction*, 3>{windows().TestForm->Action[0], windows().TestForm->AllQAct,
                                          windows().TestForm->RandAct}[size_t(start)]);
    QTEST(shownMinutes, "offered");
    // Multiplying the day fraction by 1440 and rounding turns the time limit back into whole
    // minutes.
    QTEST(qRound(windows().TestForm->session.TimeLimit * 1440), "offered");
    // The default time itself stays as stored.
    QCOMPARE(windows().TestForm->DefaultTime, defaultTime.toInt());
}

// The rows show three ways to confirm. With Enter, a typed 1000 minutes is kept as typed. With Tab
// or a click on OK it is clamped to 600. Counts are clamped to 1..19 by every way, and an empty or
// 0 entry becomes 1.
void TestPreparation::startDialogTypedNumbers_data()
{
    QTest::addColumn<bool>("minutes"); // else the number of questions
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirm"); // Enter in the box, Tab then Enter, a click on OK
    QTest::addColumn<int>("expected");
    // 19 questions are eligible.
    QTest::newRow("count 0, Enter") << false << "0"
                                    << "enter" << 1;
    QTest::newRow("count emptied, Enter") << false << ""
                                          << "enter" << 1;
    QTest::newRow("count 500, Enter") << false << "500"
                                      << "enter" << 19;
    QTest::newRow("count one over, Enter") << false << "20"
                                           << "enter" << 19;
    QTest::newRow("count 7, Enter") << false << "7"
                                    << "enter" << 7;
    QTest::newRow("count 500, Tab") << false << "500"
                                    << "tab" << 19;
    QTest::newRow("count 0, click") << false << "0"
                                    << "click" << 1;
    QTest::newRow("count 12, click") << false << "12"
                                     << "click" << 12;
    QTest::newRow("minutes 1000, Enter") << true << "1000"
                                         << "enter" << 1000;
    QTest::newRow("minutes 45, Enter") << true << "45"
                                       << "enter" << 45;
    QTest::newRow("minutes 0, Enter") << true << "0"
                                      << "enter" << 1;
    QTest::newRow("minutes emptied, Enter") << true << ""
                                            << "enter" << 1;
    QTest::newRow("minutes 1000, Tab") << true << "1000"
                                       << "tab" << 600;
    QTest::newRow("minutes 1000, click") << true << "1000"
                                         << "click" << 600;
    QTest::newRow("minutes emptied, click") << true << ""
                                            << "click" << 1;
}

void TestPreparation::startDialogTypedNumbers()
{
    QFETCH(bool, minutes);
    QFETCH(QString, typed);
    QFETCH(QString, confirm);
    QFETCH(int, expected);
    ProgramUnderTest program(bankWithExamZero());
    program.showExamWindow();
    // The dialog is activated and the test waits for it to be active. The OK button is found by
    // its text. The number is then typed into the chosen box and confirmed the chosen way.
    program.modal = [&](QDialog* window) {
        return operate(window, [&] {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
            const auto ok =
                std::find_if(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->text() == "OK"; });
            // QVERIFY returns from this inner lambda on failure, not from the test function.
            QVERIFY(ok != buttons.end());
            typeNumberAndConfirm(minutes ? windows().NameForm->SpinEdit1 : windows().NameForm->SpinEdit2, typed,
                                 confirm, *ok);
        });
    };
    program.start(windows().TestForm->RandAct);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    if (minutes)
        QCOMPARE(qRound(windows().TestForm->session.TimeLimit * 1440), expected);
    else
        QCOMPARE(windows().TestForm->session.ItemCount, expected);
}

// Every start opens the dialog with the count box at 19 out of 19. Only the random exam enables
// the box and its label. A disabled box gets a grey base colour.
void TestPreparation::countBoxByStart_data()
{
    QTest::addColumn<int>("start"); // 0..6 practice, 7 all, 8 random, 9 user
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("caption");
    QTest::newRow("A") << 0 << false << "Begin Practice Exam A";
    QTest::newRow("G") << 6 << false << "Begin Practice Exam G";
    QTest::newRow("all") << 7 << false << "Take All Questions";
    QTest::newRow("random") << 8 << true << "Random Exam";
    QTest::newRow("user") << 9 << false << "User Exam";
}

void TestPreparation::countBoxByStart()
{
    QFETCH(int, start);
    QFETCH(bool, enabled);
    QFETCH(QString, caption);
    ProgramUnderTest program(bankWithExamZero());
    // One default question is written to the user set, because an empty set is refused before the
    // dialog opens.
    program.folder.writeUserSet({TestQuestion{}});
    program.showExamWindow();
    // Cancelling leaves only the dialog state to inspect.
    program.modal = [](QDialog*) { return ModalResult::Cancel; };
    QAction* action = start < 7
                          ? windows().TestForm->Action[start]
                          : (start == 7 ? windows().TestForm->AllQAct
                                        : (start == 8 ? windows().TestForm->RandAct : windows().TestForm->UserAct));
    program.start(action);
    QCOMPARE(windows().NameForm->windowTitle(), caption);
    QCOMPARE(windows().NameForm->SpinEdit2->value(), 19);
    QCOMPARE(windows().NameForm->SpinEdit2->maximum(), 19);
    QCOMPARE(windows().NameForm->SpinEdit2->isEnabled(), enabled);
    QCOMPARE(windows().NameForm->Label4->isEnabled(), enabled);
    QCOMPARE(windows().NameForm->SpinEdit2->palette().color(QPalette::Base) == QColor(192, 192, 192), !enabled);
}

// boundedSpinValue reads the text as a number and clamps it to 1..max. Text that is no number, or
// is empty, gives the lower bound 1. A number too long for an int still clamps by its sign: 600
// for positive, 1 for negative.
void TestPreparation::boundedSpinValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("expected");
    QTest::newRow("in range") << "12" << 40 << 12;
    QTest::newRow("above") << "9000" << 600 << 600;
    QTest::newRow("below") << "0" << 600 << 1;
    QTest::newRow("negative") << "-5" << 600 << 1;
    QTest::newRow("no number") << "lots" << 600 << 1;
    QTest::newRow("empty") << "" << 600 << 1;
    QTest::newRow("too long for an integer") << "99999999999999999999" << 600 << 600;
    QTest::newRow("too long, negative") << "-99999999999999999999" << 600 << 1;
}

void TestPreparation::boundedSpinValue()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(int, expected);
    QCOMPARE(::boundedSpinValue(text, 1, max), expected);
}

void TestPreparation::centredRows_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("first");
    // (W - 7*30 - 36) / 2 and (W - 3*109 - 12) / 2, halves to even.
    QTest::newRow("exam row, even") << 1000 << 30 << 7 << 377;
    QTest::newRow("exam row, half down") << 1001 << 30 << 7 << 378; // 377.5 -> 378
    QTest::newRow("exam row, half up") << 1003 << 30 << 7 << 378;   // 378.5 -> 378
    QTest::newRow("second row") << 1000 << 109 << 3 << 330;         // 330.5 -> 330
    QTest::newRow("second row, odd") << 1001 << 109 << 3 << 331;
}

void TestPreparation::centredRows()
{
    QFETCH(int, W);
    QFETCH(int, width);
    QFETCH(int, n);
    QFETCH(int, first);
    // Seven 30-wide buttons with six 6-pixel gaps span 246 pixels, so a 1000-pixel width puts the
    // first left edge at (1000 − 246) / 2 = 377.
    const std::vector<int> lefts = centredRow(W, std::vector<int>(n, width));
    QCOMPARE(lefts.front(), first);
    // Each left edge is the one before plus the button width plus the 6-pixel gap.
    for (int i = 1; i < n; ++i)
        QCOMPARE(lefts[i] - lefts[i - 1], width + 6);
}

// At both window widths, neighbouring buttons must stay 6 pixels apart and the exam row must stay
// centred on the frame width.
void TestPreparation::welcomeButtonsKeepTheirGapsOnResize()
{
    ProgramUnderTest program;
    for (int width : {900, 1133}) {
        program.showExamWindow(width, 700);
        for (int i = 1; i < 7; ++i)
            QCOMPARE(windows().TestForm->ExamButtons[i]->x() -
                         windows().TestForm->ExamButtons[i - 1]->geometry().right() - 1,
                     6);
        // The second row is checked the same way: all questions, random, then user.
        QCOMPARE(windows().TestForm->RandButton->x() - windows().TestForm->AllQButton->geometry().right() - 1, 6);
        QCOMPARE(windows().TestForm->UserButton->x() - windows().TestForm->RandButton->geometry().right() - 1, 6);
        QCOMPARE(windows().TestForm->ExamButtons[0]->x(),
                 centredRow(windows().TestForm->frameGeometry().width(), std::vector<int>(7, 30)).front());
    }
}

QTEST_MAIN(TestPreparation)
#include "tst_preparation.moc"
