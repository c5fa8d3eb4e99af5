#pragma once

#include "study/StudyAnswer.h"

#include <QDate>

#include <array>
#include <vector>

// The memory model: FSRS-6 with its published default weights w0 to w20, one memory per question.

// An answer as FSRS rates it: right is Good, wrong or unanswered is Again.
enum class Rating { Again = 1, Good = 3 };

constexpr std::array<double, 21> MemoryWeights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                                  0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                                  1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

// The recall the review plan keeps every question above.
constexpr double DesiredRetention = 0.9;

struct MemoryState {
    double stability = 0;  // days until the predicted recall falls to 90 %
    double difficulty = 0; // 1 to 10
};

// Predicted recall `days` after the last answer: (1 + factor * days / stability) ^ -w20, where the
// factor makes it 90 % after `stability` days.
double retrievability(double days, double stability);

MemoryState firstMemory(Rating rating);
// The memory after one more answer, `days` calendar days after the one before (0: the same day).
MemoryState nextMemory(const MemoryState& memory, int days, Rating rating);

struct QuestionMemory {
    QuestionKey question;
    int section = 0; // as its latest answer had it
    MemoryState memory;
    QDate lastAnswered;
    bool lastCorrect = false;
    int answers = 0;      // that count
    int rightAnswers = 0; // of them
    int rightInARow = 0;  // since the latest wrong one (0 when the latest is wrong)
    // The answers given when it was new or missed the time before, and how many of them were right:
    // what the candidate knows of it without having just got it right.
    int freshAnswers = 0;
    int freshRight = 0;
};

// Every question's memory, replayed from its answers in the order they were graded, in question
// order. Answers given after the key was shown are left out; a question with no other has none.
// Days are calendar days of the date and time as given (the history keeps local time).
std::vector<QuestionMemory> questionMemories(const std::vector<StudyAnswer>& answers);
// The same as it stood at each of the moments given (in rising order): one list per moment, from
// the answers graded at or before it, and last the list of all, in one replay.
std::vector<std::vector<QuestionMemory>> questionMemoriesAt(const std::vector<StudyAnswer>& answers,
                                                            const std::vector<QDateTime>& moments);
