/*
 * Counts how many bank questions each section holds, from one section byte per question. It blanks
 * the bytes of sections above the count kept, so that sectionOf gives 0 for them.
 */
#include "study/ExamQuestions.h"

#include <algorithm>
#include <array>

ExamQuestions::ExamQuestions(QByteArray sections, int sectionCount)
    : sections_(std::move(sections)), items_(size_t(std::max(sectionCount, 0)), 0)
{
    // Counted through a read-only view: a million questions are gone through at each opening.
    std::array<int, 256> counts{};
    for (const char section : std::as_const(sections_))
        ++counts[quint8(section)];
    const int held = int(items_.size());
    for (int section = 1; section <= held; ++section)
        items_[size_t(section - 1)] = counts[size_t(section)];
    // For example, with 2 sections kept and bytes {1, 3, 2}, items become {1, 1} and the 3 becomes
    // 0.
    for (int section = held + 1; section < int(counts.size()); ++section)
        if (counts[size_t(section)] > 0)
            std::replace(sections_.begin(), sections_.end(), char(section), '\0');
    for (const int n : items_)
        size_ += n;
}
