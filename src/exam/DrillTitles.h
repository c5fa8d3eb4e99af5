#pragma once

#include <QString>

// The titles of the exams that practise a few chosen questions rather than sit a whole exam: the
// score history draws them apart and leaves them out of the sections' standing.
inline const QString SectionDrillTitle = QStringLiteral("Section Drill");
inline const QString MissedQuestionsTitle = QStringLiteral("Missed Questions");
inline const QString DueForReviewTitle = QStringLiteral("Due for Review");
inline const QString RetakeTitle = QStringLiteral("Retake Exam");

inline bool isDrillTitle(const QString& title)
{
    return title == SectionDrillTitle || title == MissedQuestionsTitle || title == DueForReviewTitle ||
           title == RetakeTitle;
}
