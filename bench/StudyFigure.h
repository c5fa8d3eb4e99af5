#pragma once

#include "Measure.h"

#include <QString>

#include <vector>

// With 1,000 graded exams of 100 items in the history, spread over 200 days: score_history_100k_answers,
// opening "Score History" with its forecast and due count until it is painted, and due_list_100k_answers,
// computing the due list; each beside one SQLite aggregate query over the same answers, read into memory.
void studyFigures(const QString& folder, std::vector<Figure>& cpu, std::vector<Figure>& wall);

// The history those figures measure, written into folder's history.DAT afresh: one exam of 100 items
// graded, then copied until the history holds 1,000.
void writeBenchHistory(const QString& folder);

// Their floor: each question's answers counted and its latest exam found in one query, read into memory.
void aggregateAnswers(const QString& history);
