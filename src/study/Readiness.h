#pragma once

#include "study/ExamQuestions.h"
#include "study/Memory.h"

#include <QDate>

#include <vector>

// The readiness forecast: the chance of passing "All Questions" on a given day (the exam date, or
// today), built question by question from what the memory model knows.
//
// A question is right on that day if the candidate has learnt it and recalls it, or else as often as
// they answer such a question without having learnt it:
// - what they know without learning it here is their share at first sight in its section: their
//   answers to questions that were new or missed the time before, how often right, starting from
//   half a right and half a wrong answer and their share of such answers over all sections weighed
//   as PriorAnswers answers, so that a section soon speaks for itself and its range never closes
//   before the answers close it. A question's own answers move it from there as QuestionSpread
//   answers of the share weigh against them: questions differ;
// - each answer right in a row since the last miss turns it into a lasting memory with the chance
//   TeachChance; learnt, it is right while recalled (its predicted recall on the day) and by luck
//   after, GuessChance but never more than the share at first sight. A miss unlearns it.
// A question never answered is the share at first sight alone. What is uncertain is each section's
// share at first sight: it is drawn, SimulatedShares times, from what the answers tell, each draw
// gives every question its chance, and with those chances SimulatedExamsPerShares exams are
// simulated and scored by the program's own grading, with a fixed seed, so the same answers always
// give the same figures.

// Answered questions per section before a section's share counts as known (fewer where the exam
// holds fewer questions of the section).
constexpr int LeastAnswersPerSection = 5;
// The share's prior: half an answer each way (Jeffreys), and the share over all sections as this
// many answers.
constexpr double FloorAnswers = 0.5;
constexpr double PriorAnswers = 4;
// How many answers the share weighs as against a question's own: questions differ.
constexpr double QuestionSpread = 8;
// The chance that an answer right turns into a lasting memory.
constexpr double TeachChance = 0.2;
// The chance of a right answer to a question not known: one answer of four.
constexpr double GuessChance = 0.25;
// How sure the intervals are: the true value lies between low and high with this probability.
constexpr double IntervalCertainty = 0.8;

struct SectionReadiness {
    int section = 0;      // from 1
    int items = 0;        // in the simulated exam
    int answered = 0;     // questions with an answer that counts
    int right = 0;        // of them, answered right the latest time
    int freshAnswers = 0; // answers to them given new or after a miss
    int freshRight = 0;   // of those, right
    double share = 0;     // the chance of each of its questions on the day, on average
    double low = 0;
    double high = 0;
    int needed = 0; // more answered questions before it is known enough
    // The share at first sight as counts of answers: Beta(priorRight + freshRight, priorWrong + freshAnswers -
    // freshRight).
    double priorRight = 0;
    double priorWrong = 0;
};

struct Readiness {
    QDate day;                              // the day forecast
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
constexpr int SimulatedShares = 200;         // draws of the shares at first sight
constexpr int SimulatedExamsPerShares = 200; // exams taken with each draw

// The forecast for `day` of the exam of these questions, from the memories of the questions
// answered (those of questions it does not hold are left out). `shares` and `examsPerShares` trade precision for time:
// a trend of many forecasts takes fewer.
Readiness readiness(const std::vector<QuestionMemory>& memories, const ExamQuestions& exam, const QDate& day,
                    int shares = SimulatedShares, int examsPerShares = SimulatedExamsPerShares);
