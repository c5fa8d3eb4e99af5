#pragma once

#include "history/ExamHistory.h"

#include <QPointF>
#include <QString>

#include <vector>

// A date written under the chart, at the place of the exam it belongs to.
struct ChartDateLabel {
    double x = 0;
    QString text;
};

// The score chart of the history window: one point per graded exam, oldest first and evenly spaced,
// so that exams graded within a minute of each other are as far apart as any two.
struct ScoreChartData {
    std::vector<QPointF> scores;       // the whole exams: x, the exam's place, the oldest at 0; y, its score
    std::vector<QPointF> drills;       // the drills of a few chosen questions, drawn apart
    std::vector<ChartDateLabel> dates; // evenly chosen from the oldest to the newest, each text once
    double from = -0.5;                // the time axis: half a place beyond the first and last exam
    double to = 0.5;
};

// Results are given newest first, as listed; at most maxDates dates, each as short as reads well:
// "1 Dec 2026" for the first and where the year changes, "2 Dec" for another day, "14:08" for
// another exam of a day already written.
ScoreChartData scoreChartData(const std::vector<ExamResult>& newestFirst, int maxDates);

// What the chart shows, for a screen reader: "5 graded exams, 1 of them a drill; latest 636 of 1000,
// required 850; up 120 since the first" (the whole exams' latest and first, where there are any).
QString scoreChartDescription(const std::vector<ExamResult>& newestFirst);
