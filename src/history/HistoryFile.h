#pragma once

#include "history/ExamHistory.h"

#include <vector>

class Session;

// The score history's table file, opened for each reading or writing and closed again, so that it
// is never held while the program waits for the user.
class HistoryFile {
public:
    explicit HistoryFile(Session& session) : session_(session) {}

    // Newest first.
    std::vector<ExamResult> read() const;
    void add(const ExamResult& result) const;
    // Removes the records at these positions of read()'s list.
    void remove(std::vector<int> positionsNewestFirst) const;

private:
    Session& session_;
};
