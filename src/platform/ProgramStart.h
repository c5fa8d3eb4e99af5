#pragma once

#include <QString>

#include <functional>

// Starts the program at this path on its own, shown as the show-window mode asks (used where the
// system has such modes), without waiting for it. The result is 0 when it started, else the
// system's error number (errno, or GetLastError on Windows).
int startProgram(const QString& path, int showMode);

// The seam: while a starter is set, it is called instead, so that tests never start a program.
namespace ProgramStartSeam {
using Starter = std::function<int(const QString& path, int showMode)>;
void setStarter(Starter starter);
void reset();
} // namespace ProgramStartSeam
