#pragma once

#include "Measure.h"

#include <QString>

#include <vector>

// grading_100k_answers: grading an exam of 100 items with 1,000 graded exams of 100 items in the
// history, its answers written, beside the same grading that writes only the exam's record.
void gradingFigure(const QString& folder, std::vector<Figure>& cpu, std::vector<Figure>& wall);
