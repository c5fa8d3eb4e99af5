#pragma once

#include "store/ExamDefinition.h"

#include <QString>

// The exam the program plays: its definition and the files of its questions and of its history.
// There is one per run; grading, the history, the forecast and the question rules read its sections
// and its pass rule from here, and only opening another exam (while none runs) changes it.
struct CurrentExam {
    ExamDefinition definition;
    QString questionsFile; // the table file of its questions, as tableFile() names it
    QString historyFile;   // the table file of its score history, as tableFile() names it
    bool shipped = true;   // the program's own exam, with its bank and history in the table folder
};

// TSA-410, the exam of the shipped bank: what a bank without a definition of its own is read as.
const ExamDefinition& programExamDefinition();
// The program's own exam with its bank and history.
CurrentExam programExam();

const CurrentExam& currentExam();
void setCurrentExam(const CurrentExam& exam);

// Reads another exam's files by the rules of that exam (its sections, its history's fields) for as
// long as it lasts: the readers all follow currentExam(). The exam played is back afterwards, however
// the reading ends; nothing may be graded or shown meanwhile.
class ExamReadAside {
public:
    explicit ExamReadAside(const CurrentExam& exam);
    ~ExamReadAside();
    ExamReadAside(const ExamReadAside&) = delete;
    ExamReadAside& operator=(const ExamReadAside&) = delete;

private:
    CurrentExam played_;
};

// The current exam's section names, indexed by Q_SECT 1 to sectionCount().
const QStringList& currentSections();
int sectionCount();
