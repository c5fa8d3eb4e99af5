#pragma once

#include "platform/Folders.h"
#include "store/CurrentExam.h"

#include <QString>

class Session;

// The exams the user has are kept in examsFolder() (Folders.h), never in the program folder: a file
// opened from anywhere is taken in as a copy, and its score history lies beside it.

// The score history of the exam in this file: "<name>.vhist" beside it.
QString examHistoryFile(const QString& examPath);

// The exam the file holds, checked whole: its definition, and every question by the bank's rules
// against its own sections. A bank without a definition reads as TSA-410. Throws VeldraError naming
// the file and what is wrong; the current exam stays as it was.
CurrentExam checkedExam(const QString& path, Session& session);

// Takes the exam file into the library (a copy in examsFolder(), unless it lies there already; a
// copy of the same bytes there is used again) and gives the exam, checked whole. Nothing is left in
// the library when the file is refused.
CurrentExam addToLibrary(const QString& path, Session& session);

// Takes the exam out of the library: its file and the notes kept on it. Its score history stays, so
// that the exam taken in again under its name finds it. The exam being played, and a file outside
// the library, are never removed. Throws VeldraError naming the file when it cannot be removed.
void removeFromLibrary(const QString& examPath);
