#pragma once

#include "exam/ExamState.h"

#include <QString>

// Icons of the item review list, as indices into the review window's image list.
enum ItemIcon : int { IconIncomplete = 0, IconComplete = 1, IconMarked = 2, IconIncorrect = 3 };

// The item's position in the exam, two blanks, then the letters "A".."F" of the chosen answers; for an
// item of another kind, its answer in words ("Paris", "matched 3 of 5"), cut short past 30 characters.
QString itemCaption(int position, const AnswerRecord& record);

// What a screen reader says for a row: the position, the chosen letters ("no answer" without any),
// after grading whether the item was answered correctly, and whether it is marked:
// "3, C, incorrect, marked".
QString itemSpokenText(int position, const AnswerRecord& record, bool graded);

// During the exam: answered or not, and a mark wins over both.
ItemIcon examItemIcon(const AnswerRecord& record);

// After grading: correct or not; marks no longer show.
ItemIcon gradedItemIcon(const AnswerRecord& record);

// Which items the review list shows.
enum class ItemFilter { All, Incorrect, Unanswered, Marked };

bool itemShown(ItemFilter filter, const AnswerRecord& record);
