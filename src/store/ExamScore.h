#pragma once

// The score of an exam and its pass mark, on the current exam's scale (CurrentExam.h): grading shows
// them, and the study engine scores its simulated exams by them.

// The top of the scale: the score of an exam answered entirely correctly (1000 for TSA-410).
int scoreScale();
// The score an exam passes from (850 for TSA-410).
int requiredScore();

// scoreScale() x correct / items, unrounded; items is at least 1 for every exam.
double examScore(int correct, int items);

// Decided on the unrounded score.
bool passes(double score);
