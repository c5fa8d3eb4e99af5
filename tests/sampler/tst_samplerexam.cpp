#include "exam/ExamLibrary.h"
#include "exam/TestForm.h"
#include "fixtures/GradedExam.h"
#include "fixtures/ProgramUnderTest.h"
#include "platform/DBMemo.h"
#include "platform/ShapeButton.h"
#include "sampler/Rep1Unit.h"
#include "sampler/SamplerUnit.h"
#include "shell/MainUnit.h"
#include "store/CurrentExam.h"
#include "store/ExamFile.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

ExamDefinition networking()
{
    ExamDefinition d;
    d.title = "Networking";
    d.code = "NET-1";
    d.sections = QStringList{"Routing", "Switching", "Radio"};
    d.requiredScore = 70;
    d.scaleTop = 100;
    d.minutes = 30;
    return d;
}

void openSampler()
{
    windows().MainForm->show();
    windows().MainForm->SamplerBtn->click();
    windows().SamplerForm->show();
    QApplication::processEvents();
}

QStringList texts(const QString& file)
{
    return queryRows(file, "SELECT Q_ID || ' ' || Q_TEXT FROM veldra ORDER BY Q_ID");
}

} // namespace

// The sampler edits the questions of an exam of the user's own in its own file, and the user's
// question set beside the program's own exam.
class TestSamplerExam : public QObject {
    Q_OBJECT

private slots:
    void editsTheExamPlayed();
    void deletingClosesTheIdsUpInTheExamAndItsHistory();
    void theProgramsExamKeepsTheUsersSet();
};

void TestSamplerExam::editsTheExamPlayed()
{
    ProgramUnderTest program;
    QTemporaryDir elsewhere;
    ExamDefinition twoPractice = networking();
    twoPractice.practiceExams = QStringList{"Practice Exam A", "Practice Exam B"};
    writeExamFile(elsewhere.filePath("net.vexam"), examQuestions(4, 3, 2), twoPractice);
    windows().TestForm->openExamFile(elsewhere.filePath("net.vexam"));
    const QString file = currentExam().questionsFile;
    openSampler();
    TSamplerForm* f = windows().SamplerForm;
    QCOMPARE(f->windowTitle(), QString("Tessarin Test Sampler - Networking"));
    QCOMPARE(f->ListBox1->count(), 3);
    QCOMPARE(f->ListBox1->item(2)->text(), QString("Radio"));
    QCOMPARE(windows().DM->dtUserSet.recordCount(), 4);

    // A new question in the third section, stored in the exam's file with the next id.
    f->AddActExecute();
    f->DBMemo1->insertPlainText("Which band?");
    f->selectSection(2);
    f->presetNewItem();
    windows().DM->dtUserSet.fieldByName("Q1").setAsString("2.4 GHz");
    windows().DM->dtUserSet.fieldByName("Q2").setAsString("FM");
    windows().DM->dtUserSet.fieldByName("A1").setAsBoolean(true);
    f->BitBtn1->click();
    QCOMPARE(queryRows(file, "SELECT Q_ID, Q_SECT, Q_TEXT FROM veldra WHERE Q_ID = 5"), QStringList{"5|3|Which band?"});
    // A file's questions are not added to an exam of one's own, nor is it emptied.
    f->Emptyquestionset1->trigger();
    QVERIFY2(program.messages.last().contains("remove it in the Exam Library"), qPrintable(program.messages.last()));
    QCOMPARE(texts(file).size(), 5);
    f->reject();

    // The exam is played with it, its file sound for the exam's own check.
    program.showExamWindow();
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recordCount(), 5);
}

void TestSamplerExam::deletingClosesTheIdsUpInTheExamAndItsHistory()
{
    ProgramUnderTest program;
    QTemporaryDir elsewhere;
    writeExamFile(elsewhere.filePath("net.vexam"), examQuestions(4, 3, 1), networking());
    windows().TestForm->openExamFile(elsewhere.filePath("net.vexam"));
    const QString file = currentExam().questionsFile;
    const QStringList before = texts(file);
    // Question 3 answered right, the others wrong.
    takeAndGrade(program, windows().TestForm->AllQAct, [](qint64 question) { return question == 3; });
    windows().TestForm->CloseCurrentExam();
    const QString history = examHistoryFile(file);
    const QString answers = "SELECT Q_OR_NUMBER || ':' || R_CORRECT FROM answers ORDER BY Q_OR_NUMBER";
    QCOMPARE(queryRows(history, answers), (QStringList{"1:0", "2:0", "3:1", "4:0"}));

    openSampler();
    Table& set = windows().DM->dtUserSet;
    QVERIFY(set.findKey(2));
    program.answers = {MsgButton::OK};
    windows().SamplerForm->DelAct->trigger();
    // Ids run 1, 2, 3 again; the answers kept stay with their questions, question 2's go with it.
    QCOMPARE(texts(file), (QStringList{before[0], "2 " + before[2].section(' ', 1), "3 " + before[3].section(' ', 1)}));
    QCOMPARE(queryRows(history, answers), (QStringList{"1:0", "2:1", "3:0"}));
    QCOMPARE(set.recordCount(), 3);
    QCOMPARE(set.fieldByName("Q_ID").asInteger(), 2);
    // The last one deleted leaves the new last shown.
    set.last();
    program.answers = {MsgButton::OK};
    windows().SamplerForm->DelAct->trigger();
    QCOMPARE(set.recordCount(), 2);
    QCOMPARE(set.fieldByName("Q_ID").asInteger(), 2);
    windows().SamplerForm->reject();

    program.showExamWindow();
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recordCount(), 2);
}

void TestSamplerExam::theProgramsExamKeepsTheUsersSet()
{
    ProgramUnderTest program;
    program.folder.writeUserSet(sampleQuestions(2));
    QTemporaryDir elsewhere;
    writeExamFile(elsewhere.filePath("net.vexam"), examQuestions(4, 3, 1), networking());
    windows().TestForm->openExamFile(elsewhere.filePath("net.vexam"));
    openSampler();
    windows().SamplerForm->reject();
    // Back on the program's own exam, the sampler edits the user's set with its six sections.
    windows().TestForm->openProgramExam();
    openSampler();
    QCOMPARE(windows().SamplerForm->windowTitle(), QString("Tessarin Test Sampler"));
    QCOMPARE(windows().SamplerForm->ListBox1->count(), 6);
    QCOMPARE(windows().DM->dtUserSet.recordCount(), 2);
    QVERIFY(windows().DM->dtUserSet.tableName().endsWith("veldrusr.DAT"));
}

QTEST_MAIN(TestSamplerExam)
#include "tst_samplerexam.moc"
