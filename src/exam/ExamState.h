#pragma once

#include "store/ItemKey.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// ExamMode values of the exam window.
enum : int32_t { NoExam = 0, ExamRunning = 1, Reviewing = 3 };

// What the candidate did with one item; index record number - 1 in the answer sheet.
struct AnswerRecord {
    std::array<bool, 6> Chosen{}; // answers a to f
    bool Marked = false;
    bool Correct = false;
    int32_t Section = 0;
    // An item of another kind than choice: its key, read once when the set is made, and what the
    // candidate typed or chose, as ItemKey.h writes a response. Null for a choice item.
    std::shared_ptr<const ItemKey> Key;
    QString Response;
};

// Whether the candidate has given an answer: a choice, or a response of the item's kind.
bool answered(const AnswerRecord& record);

using AnswerSheetArray = std::vector<AnswerRecord>;
