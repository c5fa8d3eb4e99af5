#include "study/ExamQuestions.h"

#include <algorithm>

ExamQuestions::ExamQuestions(QByteArray sections, int sectionCount)
    : sections_(std::move(sections)), items_(size_t(std::max(sectionCount, 0)), 0)
{
    for (qsizetype i = 0; i < sections_.size(); ++i) {
        const int section = quint8(sections_[i]);
        if (section > sectionCount)
            sections_[i] = 0;
        else if (section > 0)
            ++items_[size_t(section - 1)];
    }
    for (const int n : items_)
        size_ += n;
}
