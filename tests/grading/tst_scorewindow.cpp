/*
 * Drives grading through the exam window and checks the score window, its printable report and the
 * exam window's state afterwards. GradableExam builds a six-item bank and answers it through the
 * radio buttons so that only section 1 is right. Its grade() installs a modal hook on the
 * ProgramUnderTest that records each dialog and runs the test's action while the dialog is up.
 * program.answers supplies replies to message boxes in order, and program.messages records each
 * text the program asked. The tests compare bar series, labels, accessible descriptions and the
 * exam mode after each button or key.
 */
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ScoreUnit.h"

#include <QAccessible>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

namespace {

// Compared exactly with the text the program shows, carriage return included.
const QString Confirmation = "This will end your practice exam.\rAre you sure to end this exam?";
const QString EndExam = "Are you sure you wish to end this exam?";
const QColor Green(0, 128, 0);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

// Practice exam A of four items in section 1 and two in section 4, answered correctly exactly in
// section 1, whatever order the shuffle gave; the clock stands for a running one.
struct GradableExam {
    GradableExam()
        : program([] {
              std::vector<TestQuestion> bank;
              // Four items in section 1 and two in section 4. The tests expect section 1 at 4/4,
              // so radio button 1 is the one that answers key B.
              for (int section : {1, 1, 1, 1, 4, 4}) {
                  TestQuestion q;
                  q.section = section;
                  q.answers = QStringList{"a", "b", "c"};
                  q.key = "B";
                  bank.push_back(q);
              }
              return bank;
          }())
    {
        program.showExamWindow();
        program.start(windows().TestForm->Action[0]);
        for (int item = 1; item <= windows().TestForm->session.ItemCount; ++item) {
            // The choice follows the current item's section, not its position, so the right
            // answers land on section 1 however the items were shuffled.
            windows().TestForm->RadioButton[windows().TestForm->session.currentAnswer().Section == 1 ? 1 : 0]->click();
            windows().TestForm->NextButton->click();
        }
        // The running timer lets the tests see grading stop it. Messages are cleared so that only
        // grading's questions are compared.
        windows().TestForm->Timer1->start();
        program.messages.clear();
    }

    // Grades with OK, and lets the score window do what the test wants while it is up.
    void grade(std::function<void()> whileShown = [] {})
    {
        // The hook stands in for modal execution. It shows the window so that isVisible and key
        // clicks work, then hides it and reports OK whatever the action pressed.
        program.modal = [this, whileShown](QDialog* window) {
            shownWindows << window;
            window->show();
            whileShown();
            window->hide();
            return ModalResult::OK;
        };
        windows().TestForm->GradeButton->click();
    }

    ProgramUnderTest program;
    QList<QDialog*> shownWindows;
};

QString plainText(const QString& richText)
{
    QTextDocument document;
    document.setHtml(richText);
    // The chart title is rich text. Its non-breaking spaces become plain spaces so the double gaps
    // in the expected title compare equal.
    return document.toPlainText().replace(QChar::Nbsp, ' ');
}

// One label per section, section 6 first down to section 1, each with right/total and a trailing
// space. Section 4 is Connectivity with its two wrong items.
const QStringList SectionLabels{
    "Troubleshooting (0/0) ",    "Monitoring and Optimization (0/0) ",    "Connectivity (0/2) ",
    "Managing Resources (0/0) ", "Installation and Configuration (0/0) ", "Planning (4/4) "};

} // namespace

class TestScoreWindow : public QObject {
    Q_OBJECT

private slots:
    void gradingFillsTheScoreWindowAndEndsAnswering();
    void cancelLeavesTheExamAsItWas();
    void enterViewsTheAnswersFromItemOne();
    void scoreReportInReviewShowsTheSameResults();
    void escapeAndCloseKeepTheWindow();
    void exitExam_data();
    void exitExam();
    void printReport_data();
    void printReport();
};

void TestScoreWindow::gradingFillsTheScoreWindowAndEndsAnswering()
{
    GradableExam exam;
    exam.grade();

    QCOMPARE(exam.program.messages, QStringList{Confirmation});
    QCOMPARE(exam.shownWindows, QList<QDialog*>{windows().ScoreForm});

    // Four of six right, scaled to 1000, gives 666.67. The bars carry the exact value, while the
    // text line shows it rounded to 667.
    const double score = 4000.0 / 6;
    // The on-screen chart and the printable report must be given identical series.
    for (const BarSeries* bars : {windows().ScoreForm->Series1.get(), &windows().ScoreForm->ppReport1.Series2}) {
        QCOMPARE(bars->values(), (QList<double>{score, 850}));
        QCOMPARE(bars->labels(), (QStringList{"Your score", "Required score"}));
        QCOMPARE(bars->colors(), (QList<QColor>{Green, Blue}));
    }
    for (const BarSeries* bars :
         {windows().ScoreForm->HorizBarSeries1.get(), &windows().ScoreForm->ppReport1.HorizBarSeries2}) {
        // Percentages in the same order as the labels: section 1, last, is the only one at 100.
        QCOMPARE(bars->values(), (QList<double>{0, 0, 0, 0, 0, 100}));
        QCOMPARE(bars->labels(), SectionLabels);
        QCOMPARE(bars->colors(), QList<QColor>(6, Red));
    }
    const QString title = "Your Name,  Veldra 4,  Practice Exam A";
    const QString line = "Passing Score: 850   Your Score: 667   Grade: Fail";
    QCOMPARE(plainText(windows().ScoreForm->TotalChart->chart()->title()), title);
    QCOMPARE(windows().ScoreForm->ppReport1.ppLabel1, title);
    QCOMPARE(windows().ScoreForm->ppReport1.ppLabel2, QString("Veldra 4"));
    QCOMPARE(windows().ScoreForm->TotalLabel->text(), line);
    QCOMPARE(windows().ScoreForm->ppReport1.ppLabel4, line);
    // A screen reader is told the figures, not only what the charts are.
    const auto described = [](QWidget* chart) {
        // The accessible description carries the numbers shown in each chart.
        return QAccessible::queryAccessibleInterface(chart)->text(QAccessible::Description);
    };
    QCOMPARE(described(windows().ScoreForm->TotalChart), QString("Required score: 850. Your score: 667."));
    QVERIFY2(described(windows().ScoreForm->Chart1).startsWith("Planning: 4 of 4 correct, 100 per cent. "),
             qPrintable(described(windows().ScoreForm->Chart1)));
    QVERIFY(described(windows().ScoreForm->Chart1).contains("Connectivity: 0 of 2 correct, 0 per cent."));

    // Grading hides the answer area and the time, stops the timer and relabels the grade button.
    QVERIFY(windows().TestForm->ScrollBox1->isHidden());
    QVERIFY(windows().TestForm->TimeLabel->isHidden());
    QVERIFY(!windows().TestForm->Timer1->isActive());
    QCOMPARE(windows().TestForm->GradeButton->text(), QString("Score Report"));
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning); // only the score window's buttons change it
}

void TestScoreWindow::cancelLeavesTheExamAsItWas()
{
    GradableExam exam;
    // Cancel on the confirmation leaves the window unfilled and the running exam untouched.
    exam.program.answers = {MsgButton::Cancel};
    exam.grade();

    QCOMPARE(exam.program.messages, QStringList{Confirmation});
    QVERIFY(exam.shownWindows.isEmpty());
    QVERIFY(windows().ScoreForm->Series1->values().isEmpty());
    QVERIFY(windows().ScoreForm->TotalLabel->text().isEmpty());
    QVERIFY(!windows().TestForm->ScrollBox1->isHidden());
    QVERIFY(!windows().TestForm->TimeLabel->isHidden());
    QVERIFY(windows().TestForm->Timer1->isActive());
    QCOMPARE(windows().TestForm->GradeButton->text(), QString("Grade Now"));
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
}

void TestScoreWindow::enterViewsTheAnswersFromItemOne()
{
    GradableExam exam;
    // Moving off item 1 first proves that Return, not the earlier position, puts review at record
    // 1.
    windows().TestForm->session.dtCurrentSet.setRecNo(4);
    exam.grade([] { QTest::keyClick(windows().ScoreForm, Qt::Key_Return); });

    // Being the default button is why Return presses it.
    QVERIFY(windows().ScoreForm->BitBtn1->isDefault()); // also when the focus is elsewhere
    QCOMPARE(windows().ScoreForm->result(), int(QDialog::Accepted));
    QCOMPARE(windows().TestForm->session.ExamMode, Reviewing);
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), 1);
    QVERIFY(windows().TestForm->MarkBox->isHidden());
    QVERIFY(windows().TestForm->TimeLabel->isHidden());
    QVERIFY(!windows().TestForm->LearnButton->isEnabled());
    QVERIFY(!windows().TestForm->CorrectLabel->isHidden());
    QVERIFY(!windows().TestForm->ReviewLabel->isHidden());
    QVERIFY(!windows().TestForm->ScrollBox1->isHidden()); // item 1 laid out again, in review
}

void TestScoreWindow::scoreReportInReviewShowsTheSameResults()
{
    GradableExam exam;
    // The first grading goes into review. The second press of the relabelled grade button reopens
    // the score window without grading again.
    exam.grade([] { windows().ScoreForm->BitBtn1->click(); });
    const QList<double> totals = windows().ScoreForm->Series1->values();
    const QList<double> sections = windows().ScoreForm->HorizBarSeries1->values();
    const QString line = windows().ScoreForm->TotalLabel->text();
    exam.program.messages.clear();
    // Record 5 shows that reopening the report still sends review back to item 1.
    windows().TestForm->session.dtCurrentSet.setRecNo(5);

    exam.grade([] { windows().ScoreForm->BitBtn1->click(); });

    QVERIFY(exam.program.messages.isEmpty()); // no confirmation, nothing counted again
    QCOMPARE(exam.shownWindows, (QList<QDialog*>{windows().ScoreForm, windows().ScoreForm}));
    QCOMPARE(windows().ScoreForm->Series1->values(), totals);
    QCOMPARE(windows().ScoreForm->HorizBarSeries1->values(), sections);
    QCOMPARE(windows().ScoreForm->TotalLabel->text(), line);
    QCOMPARE(windows().TestForm->session.ExamMode, Reviewing);
    QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), 1);
}

void TestScoreWindow::escapeAndCloseKeepTheWindow()
{
    GradableExam exam;
    bool stayed = false;
    exam.grade([&] {
        // Both Escape and close() are tried; the window must still be visible afterwards.
        QTest::keyClick(windows().ScoreForm, Qt::Key_Escape);
        windows().ScoreForm->close();
        stayed = windows().ScoreForm->isVisible();
    });
    QVERIFY(stayed);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
}

void TestScoreWindow::exitExam_data()
{
    QTest::addColumn<MsgButton>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("no") << MsgButton::No << false;
    QTest::newRow("yes") << MsgButton::Yes << true;
}

void TestScoreWindow::exitExam()
{
    QFETCH(MsgButton, answer);
    QFETCH(bool, ends);
    GradableExam exam;
    // Replies in order: OK to the grading confirmation, then the row's answer to the end-exam
    // question.
    exam.program.answers = {MsgButton::OK, answer};
    bool stayed = false;
    exam.grade([&] {
        windows().ScoreForm->BitBtn3->click();
        stayed = windows().ScoreForm->isVisible();
    });
    QCOMPARE(exam.program.messages, (QStringList{Confirmation, EndExam}));
    QCOMPARE(stayed, !ends);
    QCOMPARE(windows().TestForm->session.ExamMode, ends ? NoExam : ExamRunning);
    QCOMPARE(windows().TestForm->Panel4->isHidden(), !ends); // the welcome panel
}

void TestScoreWindow::printReport_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("cancelled") << false;
    QTest::newRow("printed") << true;
}

void TestScoreWindow::printReport()
{
    QFETCH(bool, confirm);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    // Set before the exam is graded. The answerer sends output to the temporary PDF and confirms
    // or refuses per row.
    DialogSeam::setPrintAnswerer([&](QPrinter* printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return confirm;
    });
    GradableExam exam;
    bool stayed = false;
    exam.grade([&] {
        windows().ScoreForm->BitBtn2->click();
        stayed = windows().ScoreForm->isVisible();
    });
    // Printing or cancelling leaves the score window open.
    QVERIFY(stayed);
    QCOMPARE(QFile::exists(pdf), confirm);
    if (confirm) {
        QProcess text;
        // pdftotext with -layout keeps the line layout, and "-" writes to standard output.
        // waitForFinished(-1) waits with no time limit.
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(-1));
        const QString page = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY(page.contains("Passing Score: 850 Your Score: 667 Grade: Fail"));
        QVERIFY(page.contains("Planning (4/4)"));
    }
}

QTEST_MAIN(TestScoreWindow)
#include "tst_scorewindow.moc"
