#include "GradingFigure.h"

#include "BenchProgram.h"

#include "exam/TestForm.h"
#include "grading/ScoreUnit.h"
#include "history/ExamHistory.h"
#include "history/HistoryFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "BenchSql.h"
#include "store/Error.h"

#include <QApplication>
#include <QDir>
#include <QFile>


namespace {

constexpr int Items = 100;
constexpr int Exams = 1000;
constexpr int Repeats = 5;

// Copies of the one graded exam in the history, each with its answers, until it holds `Exams`.
void fillHistory(const QString& folder)
{
    const QString sql = QStringLiteral(
                            "BEGIN; "
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO history SELECT history.* FROM history, n; "
                            "INSERT INTO answers SELECT h.rowid, a.R_ITEM, a.R_USER, a.Q_OR_NUMBER, a.Q_SECT, "
                            "a.R_CHOSEN, a.R_CORRECT, a.R_MARKED, a.R_KEY_SHOWN, a.R_SECONDS "
                            "FROM history h, answers a WHERE h.rowid > 1 AND a.R_EXAM = 1; COMMIT;")
                            .arg(Exams - 1);
    runSqlScript(QDir(folder).filePath("history.DAT"), sql, QStringLiteral("The history could not be filled"));
}

} // namespace

void gradingFigure(const QString& folder, std::vector<Figure>& cpu, std::vector<Figure>& wall)
{
    QFile::remove(QDir(folder).filePath("history.DAT"));
    BenchProgram program(folder);
    program.showExamWindow();
    program.startRandom(Items);
    TestForm->GradeExam();
    program.closeExam();
    fillHistory(folder);
    if (HistoryFile(TestForm->DBISAMSession1).answers().size() != size_t(Exams * Items))
        throw VeldraError(QStringLiteral("The history does not hold the answers to grade against."));

    FigureRuns runs;
    for (int r = 0; r < Repeats; ++r) {
        program.startRandom(Items);
        const Timing t = measure([] {
            TestForm->GradeExam();
            QApplication::processEvents();
        });
        program.closeExam();
        // The floor: the same grading, with the exam's record written alone.
        program.startRandom(Items);
        const Timing f = measure([] {
            TestForm->FillTotalScore();
            TestForm->FillSectionScores();
            HistoryFile(TestForm->DBISAMSession1)
                .add(examResult(AnswerSheet, TestForm->CandidateName, TestForm->ExamTitle,
                                minutesUsed(TestForm->itemTraces.msecsRunning()), localNow()));
            TestForm->Timer1->stop();
            showModal(ScoreForm);
            QApplication::processEvents();
        });
        program.closeExam();
        runs.add(t, f);
    }
    runs.report("grading_100k_answers", cpu, wall);
}
