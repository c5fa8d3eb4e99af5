#pragma once

#include "study/StudyAnswer.h"

#include <QByteArray>

#include <vector>

// The questions of the exam the forecast simulates and the review plan covers ("All Questions"): the
// bank's questions run 1, 2, 3, ..., and each one's section is one byte, so that a forecast or a plan
// looks up the few questions answered rather than going through a bank of a million.
class ExamQuestions {
public:
    ExamQuestions() = default;
    // Byte n - 1 is the section of bank question n, 0 where no exam holds it; a section above
    // `sectionCount` is held by none either.
    ExamQuestions(QByteArray sections, int sectionCount);

    // The section that holds the question, 0 where none does.
    int sectionOf(const QuestionKey& key) const
    {
        return key.source == QuestionSource::Bank && key.number >= 1 && key.number <= sections_.size()
                   ? quint8(sections_[qsizetype(key.number - 1)])
                   : 0;
    }
    int sectionCount() const { return int(items_.size()); }
    // How many questions section 1, 2, ... holds.
    int items(int section) const { return items_[size_t(section - 1)]; }
    // How many it holds in all.
    int size() const { return size_; }

private:
    QByteArray sections_;
    std::vector<int> items_;
    int size_ = 0;
};
