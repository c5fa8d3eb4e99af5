#pragma once

#include "formats/TakenQuestions.h"
#include "store/ExamFile.h"

#include <QString>

#include <vector>

class Session;

// Every question goes into a practice exam, so that it is in "All Questions" too: the one its category
// names, else the one asked for (1 to 7), else spread evenly over the seven.
std::vector<qint64> practiceExams(const TakenQuestions& taken, int asked);

// The practice exams of an exam whose questions are in these: "Practice Exam A" up to the last one a
// question is in.
QStringList practiceExamNames(const std::vector<qint64>& exams);

// The pictures the table file at built names, read back from the folder they were written to.
// Throws VeldraError naming a picture that cannot be read.
std::vector<ExamPicture> namedPictures(const QString& built, const QString& folder, Session& session);

// Writes an exam file at path, replacing any there in one step: the taken questions (ids from 1; the section of
// each category as sections gives it, the practice exam of each question as exams), their pictures
// inside the file, and the definition. All or nothing: on a failure what was at path stays as it was.
// Throws VeldraError naming what could not be written.
void writeNewExam(const QString& path, const TakenQuestions& taken, const std::vector<qint64>& sections,
                  const std::vector<qint64>& exams, const ExamDefinition& definition, Session& session);
