#pragma once

#include "formats/ImportedQuestion.h"

#include <QString>

#include <vector>

// Writes a question file of count questions in a format ("gift", "moodlexml" or "csv") to path, through the
// program's own writers: a 400-character question, four answers of 40 characters, a 200-character
// explanation, in categories named after the six sections. Returns the file's size in bytes.
qint64 generateQuestionFile(const QString& path, const QString& format, int count);

// What the sampler does once its import is confirmed: the file read and recognised, every question
// stored into the user set in folder (made afresh, empty), in one transaction. Returns how many.
int importIntoUserSet(const QString& folder, const QString& path);

// What bankc does with the file: a bank of its questions built at folder/veldra.DAT, their pictures in
// folder, each category's section preset by its name.
void importIntoBank(const QString& folder, const QString& path);
// How many questions that bank holds: read after the figure's time, as bankc itself does not.
int bankQuestionCount(const QString& folder);

// The questions of the file as the import takes them, for the floor to have in memory.
std::vector<ImportedQuestion> questionsOf(const QString& path);

// The floor: the file's bytes read, and the same rows, already in memory, inserted into an empty user
// set in folder through one prepared statement in one transaction.
void importFloor(const QString& folder, const QString& path, const std::vector<ImportedQuestion>& questions);
