#pragma once

#include "Measure.h"

#include <QString>

#include <vector>

// With 1,000 graded exams of 100 items in the history, spread over 200 days: score_history_100k_answers,
// opening "Score History" with its forecast and due count until it is painted, and due_list_100k_answers,
// computing the due list; each beside one SQLite aggregate query over the same answers, read into memory.
void studyFigures(const QString& folder, std::vector<Figure>& cpu, std::vector<Figure>& wall);
