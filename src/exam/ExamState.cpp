/*
 * Answered means a response counted by the record's key, or else any chosen letter.
 */
#include "exam/ExamState.h"

#include <algorithm>

bool answered(const AnswerRecord& record)
{
    if (record.Key)
        return isAnswered(*record.Key, record.Response);
    return std::any_of(record.Chosen.begin(), record.Chosen.end(), [](bool c) { return c; });
}
