#pragma once

#include <QString>

// The folder of the program file, which holds the shipped bank and the pictures. Tests point it at an
// installed copy, since their own executable lives elsewhere; an empty text goes back to the default.
QString programFolder();
void setProgramFolder(const QString& folder);

// The folder the tables live in. Empty means the current directory, which start-up makes the program
// folder; a program folder that its user may not write has them in the user's data folder instead.
QString tableFolder();
void setTableFolder(const QString& folder);

// The name a table component opens the table file by.
QString tableFile(const QString& fileName);

// The exams the user has: "exams" in the table folder, as an absolute path, since the exam played is
// remembered by its path.
QString examsFolder();
