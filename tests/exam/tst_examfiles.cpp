/*
 * Tests opening exam files that live outside the program. writeExamFile builds a question file
 * with an ExamDefinition, and openExamFile, the File menu or openExamAtStart loads it. The tests
 * check that the file is copied into the exams folder with its companion files and that the window
 * title, start dialog, score report, chart and history follow the file's title, scale, sections
 * and time. They also check that the exam is reopened at the next start, or reported and replaced
 * when it is gone. Refused files must leave the shipped exam current and the library empty, with
 * one message naming the source and the reason.
 */
#include "exam/ExamLibrary.h"
#include "exam/NameUnit.h"
#include "exam/TestForm.h"
#include "fixtures/GradedExam.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ScoreUnit.h"
#include "history/HistoryFile.h"
#include "platform/Folders.h"
#include "platform/ShadowLabel.h"
#include "platform/ShapeButton.h"
#include "shell/CommandLine.h"
#include "store/CurrentExam.h"
#include "store/ExamFile.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Title with an ampersand and markup, so the tests show it displayed literally. A 30-minute time,
// and a pass mark of 70 on a scale of 100, come from this definition and not from the program's
// defaults.
ExamDefinition networking()
{
    ExamDefinition d;
    d.title = QStringLiteral("Networking & <b>Routing</b>");
    d.code = QStringLiteral("NET-1");
    d.sections = QStringList{"Routing", "Switching", "Radio"};
    d.requiredScore = 70;
    d.scaleTop = 100;
    d.minutes = 30;
    d.practiceExams = QStringList{"Practice Exam A", "Practice Exam B"};
    return d;
}

// Lists every entry in the exams folder, hidden ones and subfolders included, so anything left
// behind shows up in the comparisons.
QStringList libraryFiles()
{
    return QDir(examsFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class TestExamFiles : public QObject {
    Q_OBJECT

private slots:
    void anExamIsPlayedOnItsOwnScaleAndSections();
    void theExamPlayedIsRememberedForTheNextStart();
    void openExamFromTheKeyboard();
    void aRunningExamIsNeverEndedForAnother();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void commandLineNamesTheExam_data();
    void commandLineNamesTheExam();
};

void TestExamFiles::anExamIsPlayedOnItsOwnScaleAndSections()
{
    ProgramUnderTest program;
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath("net.vexam");
    // Six questions over the three sections, two each, as the chart description below confirms.
    writeExamFile(source, examQuestions(6, 3, 2), networking());

    TTestForm* form = windows().TestForm;
    form->openExamFile(source);
    QVERIFY2(program.messages.isEmpty(), qPrintable(program.messages.join('\n')));
    // Kept in the library with its notes (found sound, its sections), the file it came from left as it was.
    QCOMPARE(libraryFiles(), QStringList({"net.checked", "net.sections", "net.vexam"}));
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"net.vexam"});
    QCOMPARE(currentExam().definition.title, networking().title);
    QCOMPARE(form->windowTitle(), QString("Veldra 4 \u2013 Networking & <b>Routing</b>"));
    QCOMPARE(form->fcLabel1->text(), networking().title);
    // With two practice exams defined, Action[1] stays enabled while Action[2], ExamButtons[2] and
    // UserAct are disabled.
    QVERIFY(form->Action[1]->isEnabled());
    QVERIFY(!form->Action[2]->isEnabled());
    QVERIFY(!form->ExamButtons[2]->isEnabled());
    QVERIFY(!form->UserAct->isEnabled());

    // The answer callback returns true for every question id, giving 100, which reaches the top of
    // the exam's 100-point scale.
    takeAndGrade(program, form->AllQAct, [](qint64) { return true; });
    QCOMPARE(form->session.ItemCount, 6);
    // The start dialog offered the exam's own time, not TSA-410's default.
    QCOMPARE(windows().NameForm->SpinEdit1->value(), 30);
    // Passing score 70 comes from the definition, and 100 is at least 70, so the grade is Pass.
    QCOMPARE(windows().ScoreForm->TotalLabel->text(), QString("Passing Score: 70   Your Score: 100   Grade: Pass"));
    QCOMPARE(windows().ScoreForm->ppReport1.ppLabel1,
             QString("Your Name,  Networking & <b>Routing</b>,  All Questions"));
    QCOMPARE(windows().ScoreForm->Chart1->accessibleDescription(),
             QString("Routing: 2 of 2 correct, 100 per cent. Switching: 2 of 2 correct, 100 per cent. "
                     "Radio: 2 of 2 correct, 100 per cent."));

    // Its history is its own, beside it in the library; the program's own has no record.
    const std::vector<ExamResult> results = HistoryFile(form->session.DBISAMSession1).read();
    QCOMPARE(int(results.size()), 1);
    QCOMPARE(results[0].score, 100);
    QCOMPARE(int(results[0].sections.size()), 3);
    QVERIFY(QFileInfo::exists(QDir(examsFolder()).filePath("net.vhist")));
    // The program's own history table file must not exist.
    QVERIFY(!QFileInfo::exists(tableFile("history.DAT")));
}

void TestExamFiles::theExamPlayedIsRememberedForTheNextStart()
{
    ProgramUnderTest program;
    QTemporaryDir elsewhere;
    writeExamFile(elsewhere.filePath("net.vexam"), examQuestions(6, 3, 2), networking());
    windows().TestForm->openExamFile(elsewhere.filePath("net.vexam"));

    // Destroying and recreating the windows stands in for a restart; openExamAtStart with no file
    // reopens the remembered exam from its library copy.
    destroyWindows();
    createWindows();
    QDir::setCurrent(program.folder.path());
    windows().openExamAtStart(QString());
    QVERIFY2(program.messages.isEmpty(), qPrintable(program.messages.join('\n')));
    QCOMPARE(currentExam().definition.title, networking().title);
    QCOMPARE(currentExam().questionsFile, QDir(examsFolder()).filePath("net.vexam"));

    // Gone meanwhile: named, and the program's own exam is played.
    destroyWindows();
    // Deleting the library copy makes the remembered exam missing, so the next start shows exactly
    // one message and falls back to the shipped exam.
    QVERIFY(QFile::remove(QDir(examsFolder()).filePath("net.vexam")));
    createWindows();
    QDir::setCurrent(program.folder.path());
    windows().openExamAtStart(QString());
    QCOMPARE(program.messages.size(), 1);
    QVERIFY2(program.messages[0].contains("net.vexam") &&
                 program.messages[0].contains("TSA-410 exam is opened instead"),
             qPrintable(program.messages[0]));
    QVERIFY(currentExam().shipped);
}

void TestExamFiles::openExamFromTheKeyboard()
{
    ProgramUnderTest program;
    QTemporaryDir elsewhere;
    writeExamFile(elsewhere.filePath("net.vexam"), examQuestions(6, 3, 2), networking());
    QString filter;
    DialogSeam::setFileAnswerer([&](const QString& asked) {
        filter = asked;
        return elsewhere.filePath("net.vexam");
    });
    program.showExamWindow();
    windows().TestForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(windows().TestForm));
    // Alt+F is practice exam F's on the welcome panel: F10 opens the File menu.
    QTest::keySequence(windows().TestForm, QKeySequence(QStringLiteral("F10")));
    QTRY_VERIFY(QApplication::activePopupWidget());
    // E in the File menu opens an exam file. The file answerer returns the prepared path and
    // records the filter it was asked with, which must include *.vexam.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_E);
    QTRY_COMPARE(currentExam().definition.title, networking().title);
    QVERIFY2(filter.contains("*.vexam"), qPrintable(filter));
    QVERIFY2(program.messages.isEmpty(), qPrintable(program.messages.join('\n')));
}

// While an exam runs, the open action is disabled. An open request at start is refused with one
// message, and the running exam and the current shipped exam stay as they were.
void TestExamFiles::aRunningExamIsNeverEndedForAnother()
{
    ProgramUnderTest program;
    QTemporaryDir elsewhere;
    writeExamFile(elsewhere.filePath("net.vexam"), examQuestions(6, 3, 2), networking());
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QVERIFY(!windows().TestForm->openExamAction->isEnabled());
    windows().openExamAtStart(elsewhere.filePath("net.vexam"));
    QCOMPARE(program.messages, QStringList{"Another exam can be opened once this one is graded."});
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QVERIFY(currentExam().shipped);
}

// Each row damages a valid file with one SQL statement or replaces it with plain text. reason is a
// fragment the refusal message must contain. The recursive query adds sections numbered 4 to 10000
// on top of the three defined.
void TestExamFiles::refusedFilesChangeNothing_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("text"); // written in place of the file, when not empty
    QTest::addColumn<QString>("reason");
    QTest::newRow("not an exam") << QString() << QString("Hello, world\n") << QString("is not a table file");
    QTest::newRow("ten thousand sections")
        << QString("WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                   "INSERT INTO exam_sections SELECT i, 'S' || i FROM n")
        << QString() << QString("more than 30 sections");
    QTest::newRow("negative pass mark") << QString("UPDATE exam_definition SET value=-70 WHERE name='required_score'")
                                        << QString() << QString("the required score -70");
    QTest::newRow("question in no section")
        << QString("UPDATE veldra SET Q_SECT=4 WHERE Q_ID=2") << QString() << QString("Q_SECT");
    // A picture name with parent-directory steps leading out of the folder is refused.
    QTest::newRow("picture name climbing out")
        << QString("UPDATE veldra SET PICT1='../../secret.png' WHERE Q_ID=1") << QString() << QString("PICT1");
    QTest::newRow("no questions") << QString("DELETE FROM veldra") << QString() << QString("holds no questions");
}

void TestExamFiles::refusedFilesChangeNothing()
{
    QFETCH(QString, sql);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    ProgramUnderTest program;
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath("bad.vexam");
    if (text.isEmpty()) {
        writeExamFile(source, examQuestions(6, 3, 2), networking());
        runSql(source, sql);
    } else {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    windows().openExamAtStart(source);
    QCOMPARE(program.messages.size(), 1);
    // The message names the source file and the reason but never the exams folder, and the library
    // stays empty.
    QVERIFY2(program.messages[0].contains(source) && program.messages[0].contains(reason) &&
                 !program.messages[0].contains(examsFolder()),
             qPrintable(program.messages[0]));
    QVERIFY(currentExam().shipped);
    QCOMPARE(windows().TestForm->windowTitle(), QString("Veldra 4"));
    QCOMPARE(libraryFiles(), QStringList());
}

// No arguments, or exactly one exam file, open the window and name that file. Two files or an
// option open no window and name nothing.
void TestExamFiles::commandLineNamesTheExam_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("exam");
    QTest::newRow("none") << QStringList() << true << QString();
    QTest::newRow("an exam file") << QStringList{"net.vexam"} << true << QString("net.vexam");
    QTest::newRow("two files") << QStringList{"a.vexam", "b.vexam"} << false << QString();
    QTest::newRow("an option") << QStringList{"--exam"} << false << QString();
}

void TestExamFiles::commandLineNamesTheExam()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, opens);
    QFETCH(QString, exam);
    const CommandLineAnswer answer = answerCommandLine(arguments);
    QCOMPARE(answer.openWindow, opens);
    QCOMPARE(answer.examFile, exam);
}

QTEST_MAIN(TestExamFiles)
#include "tst_examfiles.moc"
