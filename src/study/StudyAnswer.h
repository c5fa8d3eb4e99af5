#pragma once

#include <QDateTime>

#include <functional>
#include <tuple>

// Where a question comes from: the bank or the user's own set, each numbering its questions itself.
enum class QuestionSource { Bank, UserSet };

struct QuestionKey {
    QuestionSource source = QuestionSource::Bank;
    qint64 number = 0; // Q_OR_NUMBER

    bool operator==(const QuestionKey& other) const { return source == other.source && number == other.number; }
    bool operator<(const QuestionKey& other) const
    {
        return std::tie(source, number) < std::tie(other.source, other.number);
    }
};

// For hash tables keyed by question.
struct QuestionKeyHash {
    size_t operator()(const QuestionKey& key) const noexcept
    {
        return std::hash<qint64>()(key.number) ^ (key.source == QuestionSource::UserSet ? ~size_t(0) : 0);
    }
};

// One graded item as the study engine learns from it.
struct StudyAnswer {
    QuestionKey question;
    int section = 0;       // 1 to 6
    bool correct = false;  // a wrong or unanswered item is not
    bool keyShown = false; // the key was shown before it was answered: it tells nothing of memory
    QDateTime gradedAt;
};
