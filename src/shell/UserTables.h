#pragma once

#include <QString>

// True when this user may write into the folder. A folder that grants no write permission to anyone
// counts as read-only for the superuser too, so that an installed copy is never written into.
bool isWritableFolder(const QString& folder);

// True for a program folder that installing the program made; it holds the file INSTALLED.
bool isInstalledCopy(const QString& folder);

// Chooses where the tables live for a program folder, and points the table components there: the
// program folder itself whenever it is writable and not an installed copy; the user's data folder
// otherwise, made ready by updateUserTables(). Returns the chosen folder, empty for the program
// folder (the current directory).
QString chooseTableFolder(const QString& programFolder, const QString& dataFolder);

// Makes the user's data folder hold the bank that the read-only program folder ships: the first start
// copies it; a shipped bank that differs from the one the copy came from replaces the copy, and the
// user's notes are carried over to the questions that are certainly theirs. Later starts leave the
// copy alone. Notes that find no such question are kept, with the old copy, in
// before-update-<time>/ beside it; the returned notice then tells the user how many and where
// (empty otherwise). The copy's source is told apart by a stamp of the shipped file, kept beside it.
QString updateUserTables(const QString& programFolder, const QString& dataFolder);
