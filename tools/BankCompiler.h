#pragma once

#include <QString>

#include <functional>
#include <vector>

class Session;
class Table;

// One thing wrong with a question bank source. questionId 0 is the file as a whole; a question
// without a usable id is named by its place in the list.
struct CompileProblem {
    int questionId = 0;
    QString field;
    QString message;
};

// Turns the JSON source of the question bank into the bank table file at outputPath, the exhibits
// being looked up in pictureDir. Every problem found is returned; the output is written only when
// there are none, and then replaced in one step, so a refused or failed run leaves it as it was.
std::vector<CompileProblem> compileBank(const QString& jsonPath, const QString& pictureDir, const QString& outputPath,
                                        const Session& session, int* questionsWritten = nullptr);

// Builds a bank table file at outputPath: write fills the new, empty table, inside one transaction.
// The bank is made in a working folder beside the output and then takes the output's place in one
// step, so that a reader sees the old bank or the new one, never half of one. The problems when the
// output cannot be made or replaced (and what write throws), none when it was written. complete, when
// given, adds to the finished file (closed, at its working name) before it takes the output's place.
std::vector<CompileProblem> buildBank(const QString& outputPath, const Session& session,
                                      const std::function<void(Table&)>& write,
                                      const std::function<void(const QString& built)>& complete = {});

// "bank.json: question 12, field section: must be 1 to 6"
QString describeProblem(const QString& sourceName, const CompileProblem& problem);
