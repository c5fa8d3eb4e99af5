#pragma once

#include <QString>

#include <functional>

// Starts the program at this path on its own, shown as the show-window mode asks (used where the
// system has such modes), without waiting for it. The result is 0 when it started, else the
// system's error number (errno, or GetLastError on Windows).
int startProgram(const QString& path, int showMode);

// Opens the folder in the desktop's file manager, without waiting; false when the desktop has none
// to open it with.
bool showFolder(const QString& folder);

// The seam: while a starter (or a folder shower) is set, it is called instead, so that tests never
// start a program.
namespace ProgramStartSeam {
using Starter = std::function<int(const QString& path, int showMode)>;
using FolderShower = std::function<bool(const QString& folder)>;
void setStarter(Starter starter);
void setFolderShower(FolderShower shower);
void reset();
} // namespace ProgramStartSeam
