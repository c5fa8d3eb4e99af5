#pragma once

#include <QString>

#include <functional>

// Makes the file fileName whole or not at all: build() writes it under a temporary name in the same
// folder, and only the finished file takes the name, never over a file that appeared there meanwhile
// (a second copy of the program making the same table). What builds killed half-way left is removed
// first; a build that fails leaves nothing.
void makeFileWhole(const QString& fileName, const std::function<void(const QString& part)>& build);

// Removes a table file that holds no byte at all, with its journal: what a kill left while the file
// was being made in place, nothing to lose. With the journal beside it, it is surely that; without
// one (the first open after the kill removes the journal) only when evenWithoutJournal.
void removeEmptyTableFile(const QString& fileName, bool evenWithoutJournal);
