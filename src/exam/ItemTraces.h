#pragma once

#include "exam/ExamState.h"
#include "platform/Clock.h"

#include <QString>

#include <array>
#include <vector>

// What the score history keeps of an item beyond the answer sheet.
struct ItemTrace {
    bool keyShown = false; // "&Learn Now" showed its key
    // The answer given when the key was first shown.
    bool answeredAtKey = false;
    std::array<bool, 6> chosenAtKey{};
    QString responseAtKey;
    qint64 msecsOnScreen = 0; // while the exam ran

    // The time on screen to the nearest second, halves up.
    int seconds() const { return int((msecsOnScreen + 500) / 1000); }
};

// Whether the answer as graded was known from the key: the key was shown while the item was
// unanswered, or the answer was changed after it.
bool answeredWithKey(const ItemTrace& trace, const AnswerRecord& graded);

// Follows which item is on screen and since when, and what it held when its key was shown.
class ItemTraces {
public:
    // A fresh exam of this many items, none on screen yet.
    void start(int items);
    // Item recNo (from 1) is on screen from now; the one before stops counting.
    void show(int recNo, TDateTime now);
    // The key of the item on screen is shown while it holds this answer.
    void keyShown(const AnswerRecord& answer);
    // The exam ends: the item on screen stops counting.
    void stop(TDateTime now);

    const std::vector<ItemTrace>& items() const { return items_; }
    // The time every item was on screen: how long the exam ran, its pauses left out.
    qint64 msecsRunning() const;

private:
    std::vector<ItemTrace> items_;
    int current_ = 0; // record number on screen, 0 for none
    TDateTime since_ = 0;
};
