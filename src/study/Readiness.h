#pragma once

#include "study/Memory.h"

#include <array>
#include <vector>

// The readiness forecast: the chance of passing "All Questions" if it were taken now.
//
// Each section's share right is estimated from the latest answer to each of its questions
// (answers given after the key was shown left out). The prior of every section is the candidate's
// share right over all sections, (right + 1) / (answered + 2), weighted as PriorAnswers answers:
// a candidate strong in most sections is likely strong in the one with few answers, and a section
// with many answers soon speaks for itself. A uniform prior instead pulls every share towards a
// half and underrates strong candidates. The exam is then simulated as "All Questions" weighs the
// sections, each simulated exam scored by the program's own grading, with a fixed seed, so the same
// answers always give the same figures.

// Answered questions per section before a section's share counts as known (fewer where the exam
// holds fewer questions of the section).
constexpr int LeastAnswersPerSection = 5;
// How many answers the prior weighs as in each section.
constexpr double PriorAnswers = 4;
// How sure the intervals are: the true value lies between low and high with this probability.
constexpr double IntervalCertainty = 0.8;

struct SectionReadiness {
    int section = 0;  // 1 to 6
    int items = 0;    // in the simulated exam
    int answered = 0; // questions whose latest answer counts
    int right = 0;    // of them, answered right the latest time
    double share = 0; // estimated share right
    double low = 0;
    double high = 0;
    int needed = 0; // more answered questions before it is known enough
    // The prior as counts of answers: Beta(priorRight, priorWrong).
    double priorRight = 0;
    double priorWrong = 0;
};

struct Readiness {
    std::vector<SectionReadiness> sections; // those the exam holds, by section number
    int examItems = 0;
    int needed = 0; // more answered questions before there is a forecast
    // Only when nothing is needed and the exam holds items:
    double chance = 0;
    double low = 0;
    double high = 0;

    bool forecast() const { return examItems > 0 && needed == 0; }
};

// How many simulated exams the chance is taken over.
constexpr int SimulatedShares = 200;         // draws of the six shares from what the answers tell
constexpr int SimulatedExamsPerShares = 200; // exams taken with each draw

// itemsPerSection: how many items of each section (index section - 1) "All Questions" holds.
Readiness readiness(const std::vector<QuestionMemory>& memories, const std::array<int, 6>& itemsPerSection);
