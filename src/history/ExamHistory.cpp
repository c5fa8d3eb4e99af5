/*
 * Turns a graded answer sheet into an ExamResult, derives each section's standing from the stored
 * results, and formats results for the history list and its CSV export. examResult fills the
 * record that the other functions read. sectionStandings and weakestSection read the section
 * tallies of results given newest first. examColumns and examTexts are shared by the list and by
 * historyCsv, so both show the same texts.
 */
#include "history/ExamHistory.h"

#include "exam/DrillTitles.h"
#include "store/CurrentExam.h"
#include "store/CsvCell.h"
#include "store/Fields.h"

#include <algorithm>
#include <cmath>

ExamResult examResult(const AnswerSheetArray& sheet, const QString& candidateName, const QString& examTitle,
                      int minutesUsed, const QDateTime& gradedAt)
{
    ExamResult r;
    r.gradedAt = gradedAt;
    r.candidateName = candidateName;
    r.examTitle = examTitle;
    r.items = int(sheet.size());
    r.correct = correctCount(sheet);
    // The pass check uses the unrounded score, while score keeps the value as shown through
    // shownScore.
    const double score = examScore(r.correct, r.items);
    r.score = int(shownScore(score));
    r.passed = passes(score);
    r.minutesUsed = minutesUsed;
    r.sections = tallySections(sheet);
    return r;
}

int minutesUsed(qint64 msecsRunning)
{
    // The time is rounded to the nearest second and then rounded up to whole minutes. For example,
    // 60,400 ms gives 60 s and 1 minute, 60,500 ms gives 61 s and 2 minutes, and a negative time
    // gives 0.
    const qint64 seconds = (std::max<qint64>(0, msecsRunning) + 500) / 1000;
    return int((seconds + 59) / 60);
}

// For each section, averages its percentage over at most the StandingExams newest exams that are
// not drills and that had items in it. Percentages of 80, 90 and 70 give an average of 80, which
// is marked toStudy. A section with no such exam is left out.
std::vector<SectionStanding> sectionStandings(const std::vector<ExamResult>& newestFirst)
{
    std::vector<SectionStanding> standings;
    for (int s = 1; s <= sectionCount(); ++s) {
        SectionStanding st{s};
        double sum = 0;
        for (const ExamResult& r : newestFirst) {
            // The results come newest first, so stopping at the count keeps the latest exams.
            if (st.exams == StandingExams)
                break;
            if (isDrillTitle(r.examTitle))
                continue; // a few chosen questions, often just missed ones: no measure of the section
            if (r.sections[s - 1].items == 0)
                continue; // an exam without the section says nothing about it
            sum += r.sections[s - 1].percentage;
            ++st.exams;
        }
        if (st.exams == 0)
            continue;
        st.average = sum / st.exams;
        st.toStudy = st.average < StudyBelow;
        standings.push_back(st);
    }
    // The sort is stable, so sections with equal averages keep their ascending section order.
    std::stable_sort(standings.begin(), standings.end(),
                     [](const SectionStanding& a, const SectionStanding& b) { return a.average < b.average; });
    return standings;
}

std::optional<int> weakestSection(const std::vector<ExamResult>& newestFirst)
{
    const std::vector<SectionStanding> standings = sectionStandings(newestFirst);
    if (standings.empty())
        return std::nullopt;
    // After the sort, the first standing has the lowest average.
    return standings.front().section;
}

QString historyDateText(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QStringList examColumns()
{
    return {"Date", "Name", "Exam", "Items", "Correct", "Score", "Grade", "Minutes"};
}

QStringList examTexts(const ExamResult& r)
{
    return {historyDateText(r.gradedAt), r.candidateName,          r.examTitle,         QString::number(r.items),
            QString::number(r.correct),  QString::number(r.score), gradeWord(r.passed), QString::number(r.minutesUsed)};
}

QString historyCsv(const std::vector<ExamResult>& newestFirst)
{
    QStringList header = examColumns();
    // Each section name adds three header columns: items, correct and percentage, in the same
    // order that each row writes them below.
    for (const QString& name : currentSections())
        header << name + " items" << name + " correct" << name + " %";
    QString csv = csvRow(header);
    for (const ExamResult& r : newestFirst) {
        QStringList row = examTexts(r);
        for (const SectionEntry& s : r.sections)
            row << QString::number(s.items) << QString::number(s.correct) << QString::number(s.percentage);
        csv += csvRow(row);
    }
    return csv;
}
