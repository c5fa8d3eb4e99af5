/*
 * Builds a large answer history and times two study features against a plain SQLite query over it.
 * writeBenchHistory grades one real exam through the program, multiplies it in SQL with
 * fillHistory and checks the answer count. studyFigures calls it first, then times five times
 * each: opening the score history window, computing today's due list, and countAnswers as the
 * floor. Their medians go into the cpu and wall lists, each beside the floor's median.
 */
#include "StudyFigure.h"

#include "BenchProgram.h"

#include "exam/TestForm.h"
#include "grading/ExamGrading.h"
#include "history/HistoryFile.h"
#include "history/ScoreHistoryUnit.h"
#include "history/StudyData.h"
#include "BenchSql.h"
#include "shell/Startup.h"
#include "store/Error.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

#include <sqlite3.h>

namespace {

// Items times Exams is the 100,000 answers writeBenchHistory checks for; Repeats is how many timed
// runs feed each median.
constexpr int Items = 100;
constexpr int Exams = 1000;
constexpr int Repeats = 5;

// Copies of the one graded exam, five a day back from its date, each asking questions spread over
// the bank, until the history holds `Exams`; each exam's answers written together, as grading does.
void fillHistory(const QString& history, int bankSize)
{
    // The recursive CTE adds Exams - 1 copies of the graded exam row, and dates move back (Exams -
    // rowid) / 5 days, so rowid 1 sits 199 days back and rowids 996 to 1000 keep the exam's date.
    // Each copy gets exam 1's answers with the question shifted by rowid * 37 within the bank:
    // question 5 in copy 2 of a 300-question bank becomes (4 + 74) % 300 + 1 = 79. An answer is
    // marked right unless R_ITEM + rowid is a multiple of 4.
    runSqlScript(history,
                 QStringLiteral("BEGIN; "
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO history SELECT history.* FROM history, n; "
                                "UPDATE history SET H_DATE = strftime('%Y-%m-%dT%H:%M:%S', H_DATE, "
                                "'-' || ((%2 - rowid) / 5) || ' days'); "
                                "INSERT INTO answers SELECT h.rowid, a.R_ITEM, a.R_USER, "
                                "(a.Q_OR_NUMBER - 1 + h.rowid * 37) % %3 + 1, a.Q_SECT, a.R_CHOSEN, "
                                "(a.R_ITEM + h.rowid) % 4 <> 0, a.R_MARKED, a.R_KEY_SHOWN, a.R_SECONDS "
                                "FROM history h, answers a WHERE h.rowid > 1 AND a.R_EXAM = 1 ORDER BY h.rowid, a.R_ITEM; COMMIT;")
                     .arg(Exams - 1)
                     .arg(Exams)
                     .arg(bankSize),
                 QStringLiteral("The history could not be filled"));
}

// One result row of countAnswers: a user's answers to one question, how many were right, and the
// highest exam number among them.
struct QuestionCount {
    qint64 question;
    int section;
    int answered;
    int right;
    qint64 latestExam;
};

std::vector<QuestionCount> countAnswers(const QString& history)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(history).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    // Answers whose key was shown are left out, and rows are grouped per user and question.
    // Stepping every row into the vector keeps the reading in the floor's time, not just the
    // query.
    sqlite3_prepare_v2(db,
                       "SELECT Q_OR_NUMBER, MAX(Q_SECT), COUNT(*), SUM(R_CORRECT), MAX(R_EXAM) FROM answers "
                       "WHERE R_KEY_SHOWN = 0 GROUP BY R_USER, Q_OR_NUMBER",
                       -1, &query, nullptr);
    std::vector<QuestionCount> counts;
    while (sqlite3_step(query) == SQLITE_ROW)
        counts.push_back({sqlite3_column_int64(query, 0), sqlite3_column_int(query, 1), sqlite3_column_int(query, 2),
                          sqlite3_column_int(query, 3), sqlite3_column_int64(query, 4)});
    sqlite3_finalize(query);
    sqlite3_close(db);
    return counts;
}

} // namespace

void aggregateAnswers(const QString& history)
{
    // The counts are discarded; only the cost of computing and reading them matters here.
    countAnswers(history);
}

void writeBenchHistory(const QString& folder)
{
    const QString history = QDir(folder).filePath("history.DAT");
    // Removing the file makes the exam graded below row 1, the one exam whose row and answers
    // fillHistory copies.
    QFile::remove(history);
    BenchProgram program(folder);
    program.showExamWindow();
    program.startRandom(Items);
    windows().grading->GradeExam();
    program.closeExam();
    // The bank size is capped at 300, so the shifted question numbers stay within the first 300
    // questions.
    fillHistory(history, std::min(int(examQuestions(windows().TestForm->session.DBISAMSession1).size()), 300));
    if (HistoryFile(windows().TestForm->session.DBISAMSession1).answers().size() != size_t(Exams * Items))
        throw VeldraError(QStringLiteral("The history does not hold the answers to study."));
}

void studyFigures(const QString& folder, std::vector<Figure>& cpu, std::vector<Figure>& wall)
{
    const QString history = QDir(folder).filePath("history.DAT");
    writeBenchHistory(folder);
    BenchProgram program(folder);
    program.showExamWindow();

    std::vector<double> openCpu, openWall, dueCpu, dueWall, floorCpu, floorWall;
    size_t due = 0;
    for (int r = 0; r < Repeats; ++r) {
        const Timing open = measure([] {
            windows().ScoreHistoryForm->load(true, windows().TestForm->examDate());
            windows().ScoreHistoryForm->show();
            QApplication::processEvents();
        });
        windows().ScoreHistoryForm->hide();
        const Timing list = measure([&] {
            Session& session = windows().TestForm->session.DBISAMSession1;
            due = todaysReviewPlan(historyMemories(HistoryFile(session).answers()), examQuestions(session),
                                   windows().TestForm->examDate())
                      .due.size();
        });
        const Timing floor = measure([&] { countAnswers(history); });
        openCpu.push_back(open.cpuMs);
        openWall.push_back(open.wallMs);
        dueCpu.push_back(list.cpuMs);
        dueWall.push_back(list.wallMs);
        floorCpu.push_back(floor.cpuMs);
        floorWall.push_back(floor.wallMs);
    }
    // due holds the count from the last repeat; zero means nothing came due, and the figures are
    // refused rather than reported.
    if (due == 0)
        throw VeldraError(QStringLiteral("No question of the history came due."));
    // Both study figures stand beside the same floor, the median time of countAnswers.
    cpu.push_back({"score_history_100k_answers", median(openCpu), "ms", median(floorCpu)});
    wall.push_back({"score_history_100k_answers", median(openWall), "ms", median(floorWall)});
    cpu.push_back({"due_list_100k_answers", median(dueCpu), "ms", median(floorCpu)});
    wall.push_back({"due_list_100k_answers", median(dueWall), "ms", median(floorWall)});
}
