#include "GradingFigure.h"

#include "BenchProgram.h"

#include "exam/TestForm.h"
#include "grading/ScoreUnit.h"
#include "history/ExamHistory.h"
#include "history/HistoryFile.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "store/Error.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace {

constexpr int Items = 100;
constexpr int Exams = 1000;
constexpr int Repeats = 5;

// Copies of the one graded exam in the history, each with its answers, until it holds `Exams`.
void fillHistory(const QString& folder)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(QDir(folder).filePath("history.DAT")).constData(), &db);
    const QString sql = QStringLiteral(
                            "BEGIN; "
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO history SELECT history.* FROM history, n; "
                            "INSERT INTO answers SELECT h.rowid, a.R_ITEM, a.R_USER, a.Q_OR_NUMBER, a.Q_SECT, "
                            "a.R_CHOSEN, a.R_CORRECT, a.R_MARKED, a.R_KEY_SHOWN, a.R_SECONDS "
                            "FROM history h, answers a WHERE h.rowid > 1 AND a.R_EXAM = 1; COMMIT;")
                            .arg(Exams - 1);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw VeldraError(QStringLiteral("The history could not be filled: %1").arg(message));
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

    std::vector<double> cpuRuns, wallRuns, cpuFloors, wallFloors;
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
            const QDateTime now = localNow();
            HistoryFile(TestForm->DBISAMSession1)
                .add(examResult(AnswerSheet, TestForm->CandidateName, TestForm->ExamTitle,
                                minutesBetween(TestForm->examStartedAt, now), now));
            TestForm->Timer1->stop();
            showModal(ScoreForm);
            QApplication::processEvents();
        });
        program.closeExam();
        cpuRuns.push_back(t.cpuMs);
        wallRuns.push_back(t.wallMs);
        cpuFloors.push_back(f.cpuMs);
        wallFloors.push_back(f.wallMs);
    }
    cpu.push_back({"grading_100k_answers", median(cpuRuns), "ms", median(cpuFloors)});
    wall.push_back({"grading_100k_answers", median(wallRuns), "ms", median(wallFloors)});
}
