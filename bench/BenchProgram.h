#pragma once

#include "Measure.h"

#include <QString>
#include <QStringList>

#include <memory>

class ProgramWindows;
class QAction;

// The whole program over a program folder, as a user starts it: every window created in start-up
// order, the start dialog confirmed and every message box answered with its default.
class BenchProgram {
public:
    explicit BenchProgram(const QString& folder);
    ~BenchProgram();

    // Shows the exam window (not modally) as the start window would.
    void showExamWindow();
    // "All Questions" from the menu through the start dialog to the first item on screen. Returns
    // what the user waits for: from the dialog's OK until "Item 1 of N" is painted, the progress
    // window's showing and painting included.
    Timing startAllQuestions();
    // A random exam of count questions, likewise.
    Timing startRandom(int count);
    void closeExam();
    // For the last start: from the command until the start dialog was shown.
    Timing untilDialog() const { return untilDialog_; }

    QStringList messages;
    ProgramWindows& windowsMade() { return *windows_; }

private:
    Timing start(QAction* action);

    std::unique_ptr<ProgramWindows> windows_;
    int randomCount_ = 0;
    Stopwatch sinceAsked_;
    Timing untilDialog_;
    Stopwatch sinceOk_;
};

// The windows of the BenchProgram that lives.
ProgramWindows& windows();

// The floor of a preparation: SQLite copying the same rows in random order, in one transaction,
// between the same files. A limit of 0 copies every eligible question.
void sqliteCopy(const QString& folder, int limit = 0);
