#pragma once

#include <QString>
#include <QStringList>

// What makes an exam besides its questions: its names, its sections, how it is scored and how long
// a full sitting lasts.
struct ExamDefinition {
    QString title;
    QString code;
    QString version;
    QStringList sections;      // in order: Q_SECT 1 is the first
    int requiredScore = 0;     // an exam passes from this score up
    int scaleTop = 0;          // the score of an exam answered entirely right
    int minutes = 0;           // a full sitting
    QStringList practiceExams; // in order: Q_EXAM_N 1 is the first
};

inline constexpr int MaxExamSections = 30;
inline constexpr int MaxPracticeExams = 7;
inline constexpr int MaxScaleTop = 100000;
inline constexpr int MaxExamMinutes = 24 * 60;

// "Practice Exam A" for 1, ... "Practice Exam G" for 7: the names the program gives practice exams.
QString practiceExamName(int exam);

// What is wrong with a definition, as "the required score -5 is not between 1 and 1000", or an
// empty text when it is sound: an exam file comes from anyone, and every value is used as a count.
QString examDefinitionProblem(const ExamDefinition& definition);
