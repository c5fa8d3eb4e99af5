#pragma once

#include "store/ExamDefinition.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The newest graded exam of an exam's score history, on its scale.
struct LastScore {
    int score = 0;
    int scaleTop = 0;
    bool passed = false;
};

// One exam the user has, as the exam library lists it: read from its definition, a count of its
// questions and the newest record of its history, never by checking the file, so that a library of
// hundreds opens at once. Opening the exam checks it whole.
struct LibraryExam {
    QString file; // its questions' table file
    bool shipped = false;
    ExamDefinition definition;
    int questions = 0;
    std::optional<LastScore> lastScore; // none before its first graded exam
    QString problem;                    // why the file is no exam that can be read; empty when it is one
    QString historyProblem;             // why its history cannot be read; empty when it can (or is none)
};

// The program's own exam and its history.
LibraryExam programLibraryExam(const QDateTime& now);

// The exam in this file, its history beside it ("<name>.vhist"). A file that cannot be read gets its
// problem, never an exception.
LibraryExam libraryExam(const QString& file, const QDateTime& now);

// The program's own exam first, then each exam file (*.vexam) in the folder, by title. A record
// dated after now (a day's leeway, as the history has it) is not the newest.
std::vector<LibraryExam> libraryExams(const QString& folder, const QDateTime& now);

// The columns of the list and an exam's texts in them: a file that cannot be read shows its problem
// as its title. due is the number of its questions due for review, where it was counted.
QStringList libraryColumns();
// The column of the questions due for review, and what it shows while they are being counted.
constexpr int DueColumn = 4;
inline constexpr const char* DueCounting = "counting...";
QStringList libraryTexts(const LibraryExam& exam, const QString& due);
