#pragma once

#include <QString>
#include <QStringList>

// The whole program over a program folder, as a user starts it: every window created in start-up
// order, the start dialog confirmed and every message box answered with its default.
class BenchProgram {
public:
    explicit BenchProgram(const QString& folder);
    ~BenchProgram();

    // Shows the exam window (not modally) as the start window would.
    void showExamWindow();
    // "All Questions", from the menu through the start dialog to the first item on screen.
    void startAllQuestions();
    // A random exam of count questions, likewise.
    void startRandom(int count);
    void closeExam();

    QStringList messages;

private:
    int randomCount_ = 0;
};

// The floor of a preparation: SQLite copying the same rows in random order, in one transaction,
// between the same files. A limit of 0 copies every eligible question.
void sqliteCopy(const QString& folder, int limit = 0);
