#pragma once

#include "store/ExamDefinition.h"
#include "store/Fields.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// An exam file is a bank's table file that also holds the exam's definition and its pictures, so
// that one file carries everything the exam needs. A bank without a definition is read as the
// program's own exam, as it always was. Its questions are in the table "veldra", as in the bank,
// whatever the file is named: a user may rename it.

using ExamPicture = std::pair<QString, QByteArray>; // name as the questions give it, the file's bytes

// Writes the definition and the pictures into the table file at fileName, in one transaction,
// over any there. Throws VeldraError naming the file, and the value, when the definition is not sound.
void writeExamExtras(const QString& fileName, const ExamDefinition& definition,
                     const std::vector<ExamPicture>& pictures);

// The definition that the file holds, none where it holds none. An exam file may come from anyone:
// a definition that cannot be read whole or has a value out of range throws VeldraError naming the
// file and the value, and nothing beyond what a sound definition may hold is read.
std::optional<ExamDefinition> readExamDefinition(const QString& fileName);

// The bytes of the picture the file holds under this name, none when it holds none.
std::optional<QByteArray> readExamPicture(const QString& fileName, const QString& name);

// Whose score history an exam's history file is: the exam's title and code, noted beside it
// ("<name>.owner") with its first record, so that another exam taken in later under the same file
// name does not take that history for its own. A folder that takes no note loses only the check.
void noteHistoryOwner(const QString& historyFile, const ExamDefinition& exam);
// Whether the history file may be this exam's: there is none, it has no owner noted (it was made
// before owners were), or its owner has the exam's title and code.
bool historyMayBelongTo(const QString& historyFile, const ExamDefinition& exam);

// Takes the question out of the exam file and closes the gap it leaves: the questions after it move
// down one id, in the file and in the answers its score history keeps (when there is one), so that
// the ids run 1, 2, 3, ... as an exam file's must and each answer kept stays with its question. The
// answers kept on the question taken out go with it. Both files change in one transaction.
void removeExamQuestion(const QString& examFile, const QString& historyFile, qint64 id);
