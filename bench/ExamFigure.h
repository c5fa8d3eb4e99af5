#pragma once

#include "Measure.h"

#include <QString>

#include <vector>

// open_exam_100k: opening an exam of the library (as the library's Open or a switch between exams does)
// that holds the 100,000 questions of the bank in folder, once its check is noted beside it, against
// SQLite opening the same file and reading its definition and its count of questions per section.
void examOpeningFigure(const QString& folder, std::vector<Figure>& cpu, std::vector<Figure>& wall);
