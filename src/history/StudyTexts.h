#pragma once

#include "study/Readiness.h"
#include "study/ReviewPlan.h"

#include <QString>

// What "Score History" and "Due for Review" say of the study engine's figures.

// A share as whole per cent: "64 %".
QString percentText(double share);

// "Chance to pass: 64 % (likely between 52 % and 75 %)"
QString chanceText(const Readiness& readiness);
// "Planning: 78 % right (likely between 66 % and 88 %), from 12 answered questions"
QString sectionReadinessText(const SectionReadiness& section);
// How the chance was reached, in a sentence.
QString readinessExplanation(const Readiness& readiness);
// Instead of a chance while the answers are too few: how many more, and in which sections.
QString evidenceNeededText(const Readiness& readiness);

// "12 questions are due for review." or when the next one falls due.
QString dueText(const ReviewPlan& plan);
// "30 questions have never been answered without the key, so none of them is due."
QString neverAnsweredText(int count);
// The due text and, when there are any, the never answered, joined by the separator.
QString studyDueText(const ReviewPlan& plan, const QString& separator);
