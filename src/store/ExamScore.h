#pragma once

// The score of an exam and its pass mark, the same for every exam: grading shows them, and the
// study engine scores its simulated exams by them.

constexpr int ScoreScale = 1000;   // points for an exam answered entirely correctly
constexpr int RequiredScore = 850; // the same for every exam

// 1000 x correct / items, unrounded; items is at least 1 for every exam.
double examScore(int correct, int items);

// Decided on the unrounded score.
bool passes(double score);
