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
    std::vector<QPointF> scores;       // x: the exam's place, the oldest at 0; y: its score
    std::vector<ChartDateLabel> dates; // evenly chosen from the oldest to the newest, each text once
    double from = -0.5;                // the time axis: half a place beyond the first and last exam
    double to = 0.5;
};

// Results are given newest first, as listed; dates are written as the list writes them, at most
// maxDates of them.
ScoreChartData scoreChartData(const std::vector<ExamResult>& newestFirst, int maxDates);
