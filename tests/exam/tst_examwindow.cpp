/*
 * Tests the exam window across its modes: closing it or ending an exam with each answer to the
 * confirmation, which panels, labels and start actions show in NoExam and ExamRunning, the grade
 * button's caption, a start that fails on a damaged question bank, and the Escape key. Each test
 * builds a ProgramUnderTest, shows the exam window and starts an exam through one of the start
 * actions. Prompts are answered from program.answers, and each test then checks program.messages
 * and widget state.
 */
#include "exam/TestForm.h"
#include "platform/ShadowLabel.h"
#include "fixtures/ProgramUnderTest.h"
#include "shell/MainUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QtTest>

namespace {

const QString NotCompleted = "This exam is not completed.\rAre you shure ?";

// Checks only that the widget is not explicitly hidden, so the result holds even when a parent
// window is not on screen.
bool shown(QWidget* w)
{
    return !w->isHidden();
}

} // namespace

class TestExamWindow : public QObject {
    Q_OBJECT

private slots:
    void closeQuery_data();
    void closeQuery();
    void exitExam_data();
    void exitExam();
    void visibleControlsByMode_data();
    void visibleControlsByMode();
    void gradeCaptionAfterFirstStart();
    void failingStartLeavesTheWelcomePanel();
    void escapeDoesNotEndAnExam();
};

// The mode is forced onto the session after a start. Only ExamRunning asks before closing, and
// Cancel is the only answer that keeps the window open.
void TestExamWindow::closeQuery_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<MsgButton>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("closes");
    QTest::newRow("welcome panel") << int(NoExam) << MsgButton::OK << false << true;
    QTest::newRow("running, cancel") << int(ExamRunning) << MsgButton::Cancel << true << false;
    QTest::newRow("running, ok") << int(ExamRunning) << MsgButton::OK << true << true;
    QTest::newRow("reviewing") << int(Reviewing) << MsgButton::OK << false << true;
}

void TestExamWindow::closeQuery()
{
    QFETCH(int, mode);
    QFETCH(MsgButton, answer);
    QFETCH(bool, asks);
    QFETCH(bool, closes);
    ProgramUnderTest program;
    program.showExamWindow();
    // The main window is hidden first, so its visibility after the close shows whether closing
    // handed control back to it.
    windows().MainForm->hide();
    if (mode != NoExam) {
        program.start(windows().TestForm->Action[1]);
        QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
        // Moving to item 2 lets a cancelled close be checked to keep the current record at 2.
        windows().TestForm->NextButton->click();
        // Forcing ExamMode lets the reviewing row run without grading an exam.
        windows().TestForm->session.ExamMode = mode;
    }
    program.answers = {answer};
    windows().TestForm->close();
    QCOMPARE(program.messages, asks ? QStringList{NotCompleted} : QStringList{});
    QCOMPARE(windows().TestForm->isVisible(), !closes);
    QCOMPARE(windows().MainForm->isVisible(), closes);
    // A completed close leaves NoExam, both datasets closed and the timer stopped.
    if (closes) {
        QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
        QVERIFY(!windows().TestForm->session.dtCurrentSet.active());
        QVERIFY(!windows().TestForm->session.dtQSet.active());
        QVERIFY(!windows().TestForm->Timer1->isActive());
    } else {
        // Cancel leaves the exam exactly as it was.
        QCOMPARE(windows().TestForm->session.ExamMode, mode);
        QVERIFY(windows().TestForm->session.dtCurrentSet.active());
        QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), 2);
        QCOMPARE(windows().TestForm->Label1->text(), QString("Item 2 of 3"));
    }
}

void TestExamWindow::exitExam_data()
{
    QTest::addColumn<MsgButton>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("yes") << MsgButton::Yes << true;
    QTest::newRow("no") << MsgButton::No << false;
}

void TestExamWindow::exitExam()
{
    QFETCH(MsgButton, answer);
    QFETCH(bool, ends);
    ProgramUnderTest program;
    program.showExamWindow();
    program.start(windows().TestForm->Action[0]);
    program.answers = {answer};
    // Yes ends the exam and shows the welcome panel Panel4. No keeps the exam running with its
    // dataset open and printing enabled.
    windows().TestForm->Button3->click();
    QCOMPARE(program.messages, QStringList{"Are you sure you wish to end this exam?"});
    QVERIFY(windows().TestForm->isVisible());
    QCOMPARE(windows().TestForm->session.ExamMode, ends ? NoExam : ExamRunning);
    QCOMPARE(shown(windows().TestForm->Panel4), ends);
    // Every start waits until the exam has ended; the score history stays open.
    for (QAction* start : windows().TestForm->Action)
        QCOMPARE(start->isEnabled(), ends);
    QCOMPARE(windows().TestForm->RandAct->isEnabled(), ends);
    QVERIFY(windows().TestForm->ScoreHistory1->isEnabled());
    QCOMPARE(windows().TestForm->PrintItem1->isEnabled(), !ends);
    QCOMPARE(windows().TestForm->session.dtCurrentSet.active(), !ends);
}

// User-exam rows start from a user set of two questions written into the folder. NoExam rows close
// the exam right after starting it.
void TestExamWindow::visibleControlsByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("userExam");
    QTest::newRow("welcome") << int(NoExam) << false;
    QTest::newRow("exam") << int(ExamRunning) << false;
    QTest::newRow("user exam") << int(ExamRunning) << true;
    QTest::newRow("after a user exam") << int(NoExam) << true;
}

void TestExamWindow::visibleControlsByMode()
{
    QFETCH(int, mode);
    QFETCH(bool, userExam);
    ProgramUnderTest program;
    TestQuestion mine;
    program.folder.writeUserSet({mine, mine});
    program.showExamWindow();
    program.start(userExam ? windows().TestForm->UserAct : windows().TestForm->Action[0]);
    if (mode == NoExam)
        windows().TestForm->CloseCurrentExam();
    const bool exam = mode == ExamRunning;
    QCOMPARE(windows().TestForm->session.ExamMode, mode);
    QCOMPARE(shown(windows().TestForm->Panel4), !exam);
    QCOMPARE(shown(windows().TestForm->ScrollBox1), exam);
    QCOMPARE(shown(windows().TestForm->Panel2), exam);
    QCOMPARE(shown(windows().TestForm->fcLabel1), !exam);
    for (QWidget* w : std::initializer_list<QWidget*>{windows().TestForm->Label1, windows().TestForm->Label2,
                                                      windows().TestForm->Label3, windows().TestForm->MarkBox,
                                                      windows().TestForm->TimeLabel})
        QCOMPARE(shown(w), exam);
    QVERIFY(!shown(windows().TestForm->ReviewLabel));
    QVERIFY(!shown(windows().TestForm->CorrectLabel));
    // NoteButton is hidden only while a user exam is running.
    QCOMPARE(shown(windows().TestForm->NoteButton), !(exam && userExam));
    for (QAction* start : {windows().TestForm->Action[0], windows().TestForm->Action[6], windows().TestForm->AllQAct,
                           windows().TestForm->RandAct, windows().TestForm->UserAct})
        QCOMPARE(start->isEnabled(), !exam);
    QCOMPARE(windows().TestForm->PrintItem1->isEnabled(), exam);
    // LearnButton follows the ShowLearnBtn flag in every mode.
    QCOMPARE(shown(windows().TestForm->LearnButton), windows().TestForm->ShowLearnBtn);
    // Timer1 may be active only while an exam is running.
    QVERIFY(!windows().TestForm->Timer1->isActive() || exam);
}

// After the first start the caption loses its & mnemonic, but Alt+G still works as the shortcut,
// and the caption stays that way after the exam is closed.
void TestExamWindow::gradeCaptionAfterFirstStart()
{
    ProgramUnderTest program;
    program.showExamWindow();
    QCOMPARE(windows().TestForm->GradeButton->text(), QString("&Grade Now"));
    program.start(windows().TestForm->Action[2]);
    QCOMPARE(windows().TestForm->GradeButton->text(), QString("Grade Now"));
    QCOMPARE(windows().TestForm->GradeButton->shortcut(), QKeySequence(Qt::ALT | Qt::Key_G)); // still on the keyboard
    windows().TestForm->CloseCurrentExam();
    QCOMPARE(windows().TestForm->GradeButton->text(), QString("Grade Now"));
}

void TestExamWindow::failingStartLeavesTheWelcomePanel()
{
    ProgramUnderTest program;
    program.showExamWindow();
    // Overwriting the bank with plain text makes the start fail with one message naming the file;
    // the mode stays NoExam and the welcome panel stays shown.
    QFile bank(program.folder.file("veldra.DAT"));
    QVERIFY(bank.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bank.write("no longer a table");
    bank.close();
    program.start(windows().TestForm->Action[0]);
    QCOMPARE(program.messages.size(), 1);
    QVERIFY(program.messages[0].contains("veldra.DAT"));
    QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
    QVERIFY(shown(windows().TestForm->Panel4));
    QVERIFY(windows().TestForm->isVisible());
}

void TestExamWindow::escapeDoesNotEndAnExam()
{
    ProgramUnderTest program;
    program.showExamWindow();
    program.start(windows().TestForm->Action[0]);
    // Escape during a running exam neither closes the window nor asks anything.
    QTest::keyClick(windows().TestForm, Qt::Key_Escape);
    QVERIFY(windows().TestForm->isVisible());
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QVERIFY(program.messages.isEmpty());
}

QTEST_MAIN(TestExamWindow)
#include "tst_examwindow.moc"
