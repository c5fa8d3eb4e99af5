#include "history/ScoreChartData.h"

#include <algorithm>
#include <cmath>

ScoreChartData scoreChartData(const std::vector<ExamResult>& newestFirst, int maxDates)
{
    ScoreChartData data;
    const int count = int(newestFirst.size());
    for (int i = 0; i < count; ++i)
        data.scores.emplace_back(i, newestFirst[size_t(count - 1 - i)].score);
    data.to = std::max(count, 1) - 0.5;

    // Evenly chosen, the first and last always; the axis takes each text once.
    const int labelled = std::min(count, maxDates);
    for (int k = 0; k < labelled; ++k) {
        const int i = labelled == 1 ? count - 1 : int(std::lround(double(k) * (count - 1) / (labelled - 1)));
        const QString text = historyDateText(newestFirst[size_t(count - 1 - i)].gradedAt);
        const bool taken = std::any_of(data.dates.begin(), data.dates.end(),
                                       [&](const ChartDateLabel& d) { return d.text == text; });
        if (!taken)
            data.dates.push_back({double(i), text});
    }
    return data;
}
