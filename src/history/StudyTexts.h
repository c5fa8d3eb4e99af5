#pragma once

#include "study/Readiness.h"
#include "study/ReviewPlan.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// What "Score History" and "Due for Review" say of the study engine's figures.

// A share as whole per cent: "64 %".
QString percentText(double share);

// A forecast's share: as percentText, but "over 99 %" and "under 1 %" where it rounds to all or nothing.
QString forecastPercentText(double share);
// "today", or "on 2027-01-10" when the forecast is for another day.
QString forecastDayText(const Readiness& readiness, const QDate& today);
// "Chance to pass today: 64 % (likely between 52 % and 75 %)"
QString chanceText(const Readiness& readiness, const QDate& today);
// "Planning: 78 % right (likely between 66 % and 88 %), from 12 answered questions"
QString sectionReadinessText(const SectionReadiness& section);
// What the chance means, in a sentence.
QString readinessExplanation(const Readiness& readiness, const QDate& today);
// "After each of your latest 3 graded exams: 41 %, 52 %, 65 %", oldest first; none while the answers
// were too few. Never empty.
QString trendText(const std::vector<std::optional<double>>& chances);
// Instead of a chance while the answers are too few: how many more, and in which sections.
QString evidenceNeededText(const Readiness& readiness);

// "12 questions are due for review." or when the next one falls due.
QString dueText(const ReviewPlan& plan);
// "30 questions have never been answered without the key, so none of them is due."
QString neverAnsweredText(int count);
// The due text and, when there are any, the never answered, joined by the separator.
QString studyDueText(const ReviewPlan& plan, const QString& separator);

// "10 days until the exam on 2027-01-10.", or that no exam date is set.
QString daysLeftText(const ReviewPlan& plan, const QDate& today);
// "Mon 2026-12-14 (today): 8 questions"
QString planDayText(const PlanDay& day, const QDate& today);
// A predicted recall in whole per cent, rounded down, so that one below 90 % never reads "90 %".
QString recallText(double recall);
// A day of the plan in the due list: "today" or "Tue 2026-12-15".
QString dayText(const QDate& day, const QDate& today);
