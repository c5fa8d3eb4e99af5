#include "exam/NameUnit.h"
#include "exam/TestForm.h"
#include "fixtures/AltLetters.h"
#include "fixtures/Fixtures.h"
#include "fixtures/GradedExam.h"
#include "fixtures/ProgramUnderTest.h"
#include "fixtures/TemporarySettings.h"
#include "grading/ScoreUnit.h"
#include "history/ScoreHistoryUnit.h"
#include "history/StudyData.h"
#include "platform/Clock.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QDate FirstDay(2026, 3, 2);

void setDay(int day)
{
    ClockSeam::setNow(QDateTime(FirstDay.addDays(day), QTime(10, 0)).toMSecsSinceEpoch());
}

// The sample bank of 21 questions keyed b; practice exam A holds questions 1, 8 and 15.
struct Candidate {
    Candidate() { program.showExamWindow(); }

    // Takes the exam of this action, answering right the questions that right() picks, grades it
    // and ends the review.
    void take(QAction* exam, const std::function<bool(qint64 question)>& right)
    {
        takeAndGrade(program, exam, right);
        windows().TestForm->Button3->click();
    }

    // Answers the start dialog that follows with this count, keeping what it offered.
    void answerStartDialog(int count)
    {
        program.modal = [this, count](QDialog* window) {
            if (window != windows().NameForm)
                return ModalResult::Cancel;
            startTitle = windows().NameForm->windowTitle();
            offered = windows().NameForm->SpinEdit2->maximum();
            windows().NameForm->SpinEdit2->setValue(count);
            return confirmStartDialog(window);
        };
    }

    // Opens the score history and does what the test wants while it is up.
    void openHistory(const std::function<void()>& whileShown, int count = 0)
    {
        answerStartDialog(count);
        const auto startDialog = program.modal;
        program.modal = [startDialog, whileShown](QDialog* window) {
            if (window != windows().ScoreHistoryForm)
                return startDialog(window);
            window->show();
            whileShown();
            window->hide();
            return window->result() == QDialog::Accepted ? ModalResult::OK : ModalResult::Cancel;
        };
        windows().TestForm->ScoreHistory1->trigger();
    }

    std::vector<qint64> examQuestions() const
    {
        return windows().TestForm->session.dtCurrentSet.integersOf("Q_OR_NUMBER");
    }

    ProgramUnderTest program;
    QString startTitle;
    int offered = 0;
};

QStringList listTexts(QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

} // namespace

class TestDueForReview : public QObject {
    Q_OBJECT

private slots:
    void init() { setDay(0); }
    void cleanup() { ClockSeam::reset(); }
    void nothingAnswered();
    void nothingDueSaysWhenNext();
    void dueQuestionsLowestRecallFirst();
    void scoreHistoryShowsDueAndReadiness();
    void examDateBringsReviewsForward();
    void examDatedInTheFutureIsLeftOut();
    void planRunsToTheExamDate();
    void dueListFitsItsTexts_data();
    void dueListFitsItsTexts();
    void missingBankIsNamed();
    void examQuestionsNotedForTheBankAsItIs_data();
    void examQuestionsNotedForTheBankAsItIs();
    void examsMenuLettersHeldOnce();
};

void TestDueForReview::nothingAnswered()
{
    Candidate candidate;
    windows().TestForm->dueAct->trigger();
    QCOMPARE(candidate.program.messages,
             QStringList{"No question is due for review: none has been answered yet.\r21 questions have never been "
                         "answered without the key, so none of them is due."});
    QCOMPARE(windows().TestForm->session.ExamMode, int(NoExam));
}

void TestDueForReview::nothingDueSaysWhenNext()
{
    Candidate candidate;
    candidate.take(windows().TestForm->Action[0], [](qint64) { return true; });
    // Right once: stability 2.3065 days, so recall is below 90 % from the third day on.
    setDay(2);
    candidate.program.messages.clear();
    windows().TestForm->dueAct->trigger();
    QCOMPARE(candidate.program.messages,
             QStringList{"No question is due for review; the next falls due on 2026-03-05.\r18 questions have never "
                         "been answered without the key, so none of them is due."});
    QCOMPARE(windows().TestForm->session.ExamMode, int(NoExam));
}

void TestDueForReview::dueQuestionsLowestRecallFirst()
{
    Candidate candidate;
    // Question 1 wrong (stability 0.212 days), 8 and 15 right (2.3065 days).
    candidate.take(windows().TestForm->Action[0], [](qint64 q) { return q != 1; });

    setDay(1);
    candidate.answerStartDialog(1);
    windows().TestForm->dueAct->trigger();
    QCOMPARE(candidate.startTitle, QStringLiteral("Due for Review"));
    QCOMPARE(candidate.offered, 1);
    QCOMPARE(windows().TestForm->session.ExamMode, int(ExamRunning));
    QCOMPARE(windows().TestForm->session.ExamTitle, QStringLiteral("Due for Review"));
    QCOMPARE(candidate.examQuestions(), std::vector<qint64>{1});
    // While an exam runs no other starts.
    QVERIFY(!windows().TestForm->dueAct->isEnabled());
    candidate.program.answers = {MsgButton::Yes};
    windows().TestForm->Button3->click();
    QCOMPARE(windows().TestForm->session.ExamMode, int(NoExam));
    QVERIFY(windows().TestForm->dueAct->isEnabled());

    // On the third day all three are due; 1 has the lowest recall. Two are asked for: 1, then 8.
    setDay(3);
    candidate.answerStartDialog(2);
    windows().TestForm->dueAct->trigger();
    QCOMPARE(candidate.offered, 3);
    QCOMPARE(candidate.examQuestions(), (std::vector<qint64>{1, 8}));
}

void TestDueForReview::scoreHistoryShowsDueAndReadiness()
{
    Candidate candidate;
    candidate.take(windows().TestForm->Action[0], [](qint64 q) { return q != 1; });
    QStringList readiness;
    QString due;
    candidate.openHistory([&] {
        readiness = listTexts(windows().ScoreHistoryForm->readinessList);
        due = windows().ScoreHistoryForm->dueLabel->text();
        QVERIFY(!windows().ScoreHistoryForm->dueButton->isEnabled());
    });
    // All Questions holds 4 questions of sections 1 to 3 and 3 of sections 4 to 6; one of each of
    // sections 1 to 3 is answered.
    QCOMPARE(readiness, QStringList{"The chance to pass needs 18 questions more answered without the key: 3 in "
                                    "Planning, 3 in Installation and Configuration, 3 in Managing Resources, 3 in "
                                    "Connectivity, 3 in Monitoring and Optimization, 3 in Troubleshooting."});
    QCOMPARE(due, QStringLiteral("No question is due for review; the next falls due on 2026-03-03. 18 questions have "
                                 "never been answered without the key, so none of them is due."));

    candidate.take(windows().TestForm->AllQAct, [](qint64) { return true; });
    QString note;
    QString twice;
    candidate.openHistory([&] {
        readiness = listTexts(windows().ScoreHistoryForm->readinessList);
        note = windows().ScoreHistoryForm->readinessNote->text();
        twice = lettersHeldTwice(windows().ScoreHistoryForm).join(", ");
    });
    // The chance, each section, and the chance after the exams (both graded at the clock's one
    // moment, so one point).
    QCOMPARE(readiness.size(), 8);
    QVERIFY2(readiness[0].startsWith("Chance to pass today: ") && readiness[0].contains(" (likely "),
             qPrintable(readiness[0]));
    QVERIFY2(readiness[7].startsWith("After your latest graded exam: "), qPrintable(readiness[7]));
    QVERIFY2(readiness[1].startsWith("Planning: ") && readiness[1].endsWith(", from 4 answered questions"),
             qPrintable(readiness[1]));
    QVERIFY2(note.startsWith("How likely you are to pass All Questions (21 items, 850 of 1000 needed) if you take it "
                             "today, "),
             qPrintable(note));
    QVERIFY2(twice.isEmpty(), qPrintable(twice));

    // Everything was answered today: nothing is due until tomorrow, when question 1 (wrong first,
    // then right the same day) comes due. Its button starts the exam of the due questions.
    setDay(1);
    candidate.openHistory(
        [&] {
            due = windows().ScoreHistoryForm->dueLabel->text();
            QVERIFY(windows().ScoreHistoryForm->dueButton->isEnabled());
            twice = lettersHeldTwice(windows().ScoreHistoryForm).join(", ");
            windows().ScoreHistoryForm->dueButton->click();
        },
        1);
    QVERIFY2(twice.isEmpty(), qPrintable(twice));
    QCOMPARE(due, QStringLiteral("1 question is due for review."));
    QCOMPARE(candidate.startTitle, QStringLiteral("Due for Review"));
    QCOMPARE(windows().TestForm->session.ExamTitle, QStringLiteral("Due for Review"));
    QCOMPARE(candidate.examQuestions(), std::vector<qint64>{1});
}

void TestDueForReview::examDateBringsReviewsForward()
{
    // Right once on 2026-03-02: due on 2026-03-05 without an exam date. With the exam on that day
    // their recall would be below 90 % then, so the three are gone over before it, spread over the
    // two days left: one on 2026-03-03, two on 2026-03-04 (the later of two days alike).
    TemporarySettings settings;
    settings.setOption("ExamDate", "2026-03-05", "Study");
    Candidate candidate;
    QCOMPARE(windows().TestForm->examDate(), QDate(2026, 3, 5));
    candidate.take(windows().TestForm->Action[0], [](qint64) { return true; });
    setDay(1);
    candidate.answerStartDialog(1);
    windows().TestForm->dueAct->trigger();
    QCOMPARE(candidate.offered, 1);
    QCOMPARE(windows().TestForm->session.ExamTitle, QStringLiteral("Due for Review"));
}

void TestDueForReview::examDatedInTheFutureIsLeftOut()
{
    Candidate candidate;
    candidate.take(windows().TestForm->Action[0], [](qint64) { return true; });
    runSql(candidate.program.folder.file("history.DAT"), "UPDATE history SET H_DATE='9999-12-31T00:00:00'");
    setDay(2);
    candidate.program.messages.clear();
    QString due;
    candidate.openHistory([&] { due = windows().ScoreHistoryForm->dueLabel->text(); });
    QCOMPARE(due, QStringLiteral("No question is due for review: none has been answered yet. 21 questions have never "
                                 "been answered without the key, so none of them is due."));
    QCOMPARE(candidate.program.messages.size(), 1);
    QVERIFY2(candidate.program.messages[0].endsWith(
                 "record 1: field H_DATE must not be later than 2026-03-05T10:00:00, not \"9999-12-31T00:00:00\""),
             qPrintable(candidate.program.messages[0]));
}

void TestDueForReview::planRunsToTheExamDate()
{
    // All Questions today, the exam ten days ahead: the plan shows the ten days, the questions that
    // fall due before it spread over their days rather than all on the eve, and the due list names
    // each answered question with its section, recall and day.
    TemporarySettings settings;
    settings.setOption("ExamDate", "2026-03-12", "Study");
    Candidate candidate;
    candidate.take(windows().TestForm->AllQAct, [](qint64 q) { return q % 3 != 0; });
    QStringList days, rows;
    QString left, twice;
    int dueRows = 0;
    candidate.openHistory([&] {
        windows().ScoreHistoryForm->studyTabs->setCurrentIndex(4);
        QApplication::processEvents();
        days = listTexts(windows().ScoreHistoryForm->planList);
        left = windows().ScoreHistoryForm->daysLeftLabel->text();
        QTreeWidget* list = windows().ScoreHistoryForm->dueList;
        dueRows = list->topLevelItemCount();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << list->topLevelItem(i)->text(c);
            rows << cells.join('|');
        }
        QVERIFY(!list->topLevelItem(0)->text(4).isEmpty());
        twice = lettersHeldTwice(windows().ScoreHistoryForm).join(", ");
    });
    QVERIFY2(twice.isEmpty(), qPrintable(twice));
    QCOMPARE(left, QStringLiteral("10 days until the exam on 2026-03-12."));
    QCOMPARE(days.size(), 10);
    QCOMPARE(days[0], QStringLiteral("Mon 2026-03-02 (today): 0 questions"));
    QCOMPARE(dueRows, 21);
    int planned = 0, most = 0;
    for (const QString& d : days) {
        const int n = d.section(": ", 1).section(' ', 0, 0).toInt();
        planned += n;
        most = std::max(most, n);
    }
    // Every question falls due before the exam by its memory; none is left for the eve alone.
    QCOMPARE(planned, 21);
    QVERIFY2(most < 21 && !days.last().endsWith(": 21 questions"), qPrintable(days.join(" / ")));
    // Question 3 was missed: due tomorrow, recalled today as just answered.
    const QStringList third = rows.filter(QRegularExpression("^3\\|"));
    QCOMPARE(third.size(), 1);
    QVERIFY2(third[0].endsWith(QStringLiteral("|100 %|Tue 2026-03-03")), qPrintable(third[0]));
}

void TestDueForReview::dueListFitsItsTexts_data()
{
    QTest::addColumn<bool>("inFront");
    QTest::newRow("its tab in front at the opening") << true;
    QTest::newRow("its tab brought to the front after") << false;
}

void TestDueForReview::dueListFitsItsTexts()
{
    // Its columns are as wide as the list's own measure makes them, whenever they are measured.
    QFETCH(bool, inFront);
    Candidate candidate;
    candidate.take(windows().TestForm->AllQAct, [](qint64 q) { return q % 3 != 0; });
    QTabWidget* tabs = windows().ScoreHistoryForm->studyTabs;
    QWidget* duePage = windows().ScoreHistoryForm->dueList->parentWidget();
    tabs->setCurrentWidget(inFront ? duePage : tabs->widget(0));
    QList<int> fitted, measured;
    candidate.openHistory([&] {
        tabs->setCurrentWidget(duePage);
        QTreeWidget* list = windows().ScoreHistoryForm->dueList;
        QCOMPARE(list->topLevelItemCount(), 21);
        for (int c = 0; c < list->columnCount(); ++c) {
            fitted << list->columnWidth(c);
            list->resizeColumnToContents(c);
            measured << list->columnWidth(c);
        }
    });
    QCOMPARE(fitted, measured);
}

void TestDueForReview::missingBankIsNamed()
{
    Candidate candidate;
    candidate.take(windows().TestForm->Action[0], [](qint64) { return false; });
    setDay(1);
    const QString bank = candidate.program.folder.file("veldra.DAT");
    QVERIFY(QFile::remove(bank));
    candidate.program.messages.clear();
    windows().TestForm->dueAct->trigger();
    QCOMPARE(candidate.program.messages.size(), 1);
    QVERIFY2(candidate.program.messages[0].contains("veldra.DAT"), qPrintable(candidate.program.messages[0]));
    QVERIFY(!QFile::exists(bank));
    QCOMPARE(windows().TestForm->session.ExamMode, int(NoExam));
}

void TestDueForReview::examQuestionsNotedForTheBankAsItIs_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("unchanged") << QString();
    QTest::newRow("a section changed") << "UPDATE veldra SET Q_SECT=5 WHERE Q_ID=3";
    QTest::newRow("a question taken out of the exams") << "UPDATE veldra SET Q_EXAM_N=0 WHERE Q_ID=4";
    QTest::newRow("a question added") << "INSERT INTO veldra (Q_ID, Q_EXAM_N, Q_SECT, Q_TEXT, Q_EXPL, Q_TYPE, Q1, Q2, "
                                         "A1, A2) SELECT 31, 2, 6, Q_TEXT, Q_EXPL, Q_TYPE, Q1, Q2, A1, A2 FROM veldra "
                                         "WHERE Q_ID=1";
}

void TestDueForReview::examQuestionsNotedForTheBankAsItIs()
{
    // The questions "All Questions" holds, with their sections, are noted beside the bank for the
    // version of its file they were read from; a bank changed since is read again.
    QFETCH(QString, change);
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(30));
    const auto noted = [] {
        Table bank;
        bank.setSession(&testSession());
        bank.setTableName("veldra.DAT");
        bank.setOutsideSource(true);
        bank.open();
        const ExamQuestions exam = examQuestions(bank);
        QStringList questions;
        for (qint64 n = 1; n <= bank.recordCount(); ++n)
            if (const int section = exam.sectionOf({QuestionSource::Bank, n}))
                questions << QStringLiteral("%1 in %2").arg(n).arg(section);
        return questions;
    };
    const auto stored = [] {
        QStringList questions;
        for (const QString& row : queryRows("veldra.DAT", "SELECT Q_ID, Q_SECT FROM veldra WHERE Q_EXAM_N<>0 AND "
                                                          "Q_SECT BETWEEN 1 AND 6 ORDER BY Q_ID"))
            questions << QString(row).replace('|', " in ");
        return questions;
    };
    QCOMPARE(noted(), stored());
    // Written after the bank changed by any clock, so that it is believed.
    QFile note("veldra.sections");
    QVERIFY(note.open(QIODevice::ReadWrite));
    QVERIFY(note.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    note.close();
    if (!change.isEmpty())
        runSql("veldra.DAT", change);
    QCOMPARE(noted(), stored());
    QCOMPARE(stored().size(), change.contains("Q_EXAM_N=0") ? 29 : change.contains("INSERT") ? 31 : 30);
}

void TestDueForReview::examsMenuLettersHeldOnce()
{
    Candidate candidate;
    const std::multimap<QChar, QString> letters = menuLetters(windows().TestForm->ExamsMenu);
    QCOMPARE(heldTwice(letters), QStringList());
    QVERIFY(letters.count('v') == 1);
}

QTEST_MAIN(TestDueForReview)
#include "tst_dueforreview.moc"
