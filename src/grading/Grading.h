#pragma once

#include "exam/ExamState.h"
#include "store/ExamScore.h"

#include <QString>

#include <vector>

// The arithmetic and texts of grading; the exam window writes what these return into the score
// window and its report.

// The name of the required score beside the candidate's, in the score window's bars and the history's chart.
inline constexpr const char* RequiredScoreName = "Required score";
// The heading of the score window and of the printed score report.
inline constexpr const char* ScoreReportHeading = "Examination Score Report";
constexpr int SectionScale = 100; // per cent

// The product name as the score window and report show it.
QString productName();

int correctCount(const AnswerSheetArray& sheet);

// The score as shown: nearest integer, a half going to the even neighbour.
long long shownScore(double score);

QString gradeWord(bool passed); // "Pass" or "Fail"
QString gradeText(double score);

// "Passing Score: 850   Your Score: N   Grade: Pass"
QString scoreLine(double score);

// The name the score window, the report and the printed pages give the exam played: the product's
// for TSA-410, the exam's own title for any other.
QString examName();

// CandidateName + ",  " + examName() + ",  " + ExamTitle
QString titleLine(const QString& candidateName, const QString& examTitle);

struct SectionEntry {
    int items = 0;
    int correct = 0;
    int percentage = 0;
};

// Index s - 1 for section s of the current exam; a record whose section is outside it counts in no entry.
using SectionTally = std::vector<SectionEntry>;

// An entry for every section of the current exam.
SectionTally emptyTally();
SectionTally tallySections(const AnswerSheetArray& sheet);

// 0 without items or without correct answers, otherwise 100 x correct / items rounded half to even.
int sectionPercentage(int correct, int items);

// The section's name + " (" + correct + "/" + items + ") ", ending in one blank.
QString sectionLabel(int section, const SectionEntry& entry);

// The least height of the score window's section chart, so that each bar keeps room for its name
// however many sections an exam has; the window scrolls when it is smaller.
int sectionChartHeight(int sections);

// What a screen reader is told of the score window's two charts, bar by bar from the top:
// "Required score: 850. Your score: 917."
QString totalChartText(double score);
// "Planning: 3 of 5 correct, 60 per cent. Installation and Configuration: ..." for every section.
QString sectionChartText(const SectionTally& tally);
