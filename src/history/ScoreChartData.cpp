/*
 * Builds the points, date labels and screen-reader summary of the score chart. scoreChartData
 * turns the newest-first list around so that x counts places from the oldest exam, sends drills to
 * a series of their own, and picks up to maxDates evenly spaced exams to label, each text
 * shortened against the label written before it. scoreChartDescription counts the drills and
 * compares the latest whole exam with the first, falling back to every exam when all are drills.
 */
#include "history/ScoreChartData.h"

#include "exam/DrillTitles.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

ScoreChartData scoreChartData(const std::vector<ExamResult>& newestFirst, int maxDates)
{
    ScoreChartData data;
    const int count = int(newestFirst.size());
    for (int i = 0; i < count; ++i) {
        // The i-th oldest exam sits at count-1-i of the newest-first list: with 5 exams, i=0 reads
        // the last entry.
        const ExamResult& r = newestFirst[size_t(count - 1 - i)];
        (isDrillTitle(r.examTitle) ? data.drills : data.scores).emplace_back(i, r.score);
    }
    // With no exams, to stays 0.5, so the axis still spans -0.5 to 0.5 and has a width.
    data.to = std::max(count, 1) - 0.5;

    // Evenly chosen, the first and last always; the axis takes each text once.
    const int labelled = std::min(count, maxDates);
    const QLocale names = QLocale::c();
    QDateTime previous;
    for (int k = 0; k < labelled; ++k) {
        // Spreads the labels from place 0 to the newest: 10 exams and 4 labels give places 0, 3, 6
        // and 9. A single label takes the newest exam and avoids dividing by zero.
        const int i = labelled == 1 ? count - 1 : int(std::lround(double(k) * (count - 1) / (labelled - 1)));
        const QDateTime at = newestFirst[size_t(count - 1 - i)].gradedAt;
        QString text;
        const bool sameDay = previous.isValid() && previous.date() == at.date();
        // Two exams of one minute are one place on the axis to the eye.
        if (sameDay && previous.time().hour() == at.time().hour() && previous.time().minute() == at.time().minute())
            continue;
        if (sameDay)
            text = names.toString(at.time(), QStringLiteral("HH:mm"));
        else if (previous.isValid() && previous.date().year() == at.date().year())
            text = names.toString(at.date(), QStringLiteral("d MMM"));
        else
            text = names.toString(at.date(), QStringLiteral("d MMM yyyy"));
        // A label whose text is already on the axis is dropped, and previous is left where it was,
        // so the next text is still shortened against the last label actually written.
        const bool taken =
            std::any_of(data.dates.begin(), data.dates.end(), [&](const ChartDateLabel& d) { return d.text == text; });
        if (!taken) {
            data.dates.push_back({double(i), text});
            previous = at;
        }
    }
    return data;
}

QString scoreChartDescription(const std::vector<ExamResult>& newestFirst)
{
    if (newestFirst.empty())
        return QStringLiteral("No graded exams yet");
    std::vector<const ExamResult*> whole;
    for (const ExamResult& r : newestFirst)
        if (!isDrillTitle(r.examTitle))
            whole.push_back(&r);
    const int drills = int(newestFirst.size() - whole.size());
    QString text = newestFirst.size() == 1 ? QStringLiteral("1 graded exam")
                                           : QStringLiteral("%1 graded exams").arg(newestFirst.size());
    if (drills == 1)
        text += newestFirst.size() == 1 ? QStringLiteral(", a drill") : QStringLiteral(", 1 of them a drill");
    else if (drills > 1)
        text += drills == int(newestFirst.size()) ? QStringLiteral(", all drills")
                                                  : QStringLiteral(", %1 of them drills").arg(drills);
    // When every exam is a drill, the latest and first are taken from all of them.
    if (whole.empty()) {
        for (const ExamResult& r : newestFirst)
            whole.push_back(&r);
    }
    // front is the newest whole exam and back the oldest, since the list is newest first.
    const int latest = whole.front()->score;
    text += QStringLiteral("; latest %1 of %2, required %3").arg(latest).arg(scoreScale()).arg(requiredScore());
    if (whole.size() > 1) {
        const int change = latest - whole.back()->score;
        if (change > 0)
            text += QStringLiteral("; up %1 since the first").arg(change);
        else if (change < 0)
            text += QStringLiteral("; down %1 since the first").arg(-change);
        else
            text += QStringLiteral("; the same as the first");
    }
    return text;
}
