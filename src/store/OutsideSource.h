#pragma once

#include <QString>

#include <vector>

struct sqlite3;

// What a table whose file comes from outside the program (the question bank) is held to, once
// Table::setOutsideSource switches it on: such a file is never made when missing, is read through a
// memory map, and its questions must follow the rules the bank compiler applies.

// The file is read whole on opening and then in shuffled order: through a memory map, each page
// costs no system call and no copy. The program writes no more than the notes into it, and a new bank
// replaces the file rather than rewriting it, so the mapping cannot lose its pages.
void mapIntoMemory(sqlite3* db, const QString& fileName);

// Holds every question to the rules of FieldRules and QuestionRules, with the ids (rowids, in key
// order) running 1, 2, 3, ...; throws VeldraError naming the question, the field and the rule. A file
// found sound is noted as such beside it ("veldra.checked" for "veldra.DAT").
void checkQuestions(sqlite3* db, const QString& fileName, const QString& sqlTable, const std::vector<qint64>& rowids);

// Whether this version of the file was found sound by an earlier check: it is not read again for
// this until it changes (a start opens it twice, and every later start again), and its ids run 1 to
// the highest without gaps.
bool foundSound(const QString& fileName);
