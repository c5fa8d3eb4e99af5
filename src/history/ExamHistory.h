#pragma once

#include "exam/ExamState.h"
#include "grading/Grading.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One graded exam as the score history keeps it: the figures the score window showed.
struct ExamResult {
    qint64 recordId = 0; // the history's own number for the record, 0 until it is stored
    QDateTime gradedAt;
    QString candidateName;
    QString examTitle;
    int items = 0;
    int correct = 0;
    int score = 0; // as shown, on the exam's scale
    bool passed = false;
    int minutesUsed = 0;
    SectionTally sections = emptyTally();
};

// The result of the exam on this sheet, graded now.
ExamResult examResult(const AnswerSheetArray& sheet, const QString& candidateName, const QString& examTitle,
                      int minutesUsed, const QDateTime& gradedAt);

// The whole minutes of an exam that ran this long (to the second, as its items' times); a minute
// begun counts.
int minutesUsed(qint64 msecsRunning);

// How a section stands over the latest exams that had items in it.
struct SectionStanding {
    int section = 0;      // 1 to 6
    double average = 0;   // mean of the per-cent figures
    int exams = 0;        // how many exams the mean is over, at most three
    bool toStudy = false; // under the required 85 %
};

constexpr int StandingExams = 3;
constexpr int StudyBelow = 85; // per cent, the pass mark of the score

// Each section with items in any recorded exam, weakest first (lowest average; ties by section
// number), drills left out. Results are given newest first.
std::vector<SectionStanding> sectionStandings(const std::vector<ExamResult>& newestFirst);

// The section a drill should practise, if any exam had items.
std::optional<int> weakestSection(const std::vector<ExamResult>& newestFirst);

// The list as CSV (RFC 4180: comma-separated, quoted where needed, CRLF line ends), with a header row.
// Texts a spreadsheet would run as formulas are written as text (csvCell).
QString historyCsv(const std::vector<ExamResult>& newestFirst);

// The date and time as the list shows and the CSV writes them.
QString historyDateText(const QDateTime& when);

// The columns an exam is listed under, and its texts in them, as the list shows and the CSV writes them.
QStringList examColumns();
QStringList examTexts(const ExamResult& r);
