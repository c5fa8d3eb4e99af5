/*
 * Pure helpers that compute counts, rounded scores, pass/fail words and the texts of the score
 * window, its report and its charts, reading the current exam, its required score and its sections
 * through the store. tallySections builds one entry per section of the current exam and counts
 * items and correct answers into it. It then derives each percentage through sectionPercentage.
 * sectionLabel and sectionChartText read that tally and currentSections() at the same index, s -
 * 1.
 */
#include "grading/Grading.h"

#include "platform/ProductName.h"
#include "platform/Rounding.h"
#include "store/CurrentExam.h"
#include "store/Fields.h"

#include <QStringList>

QString productName()
{
    return QString::fromLatin1(ProductName);
}

int correctCount(const AnswerSheetArray& sheet)
{
    int count = 0;
    for (const AnswerRecord& record : sheet)
        if (record.Correct)
            ++count;
    return count;
}

long long shownScore(double score)
{
    // Half goes to the even neighbour: 916.5 shows as 916 and 917.5 as 918.
    return roundHalfEven(score);
}

QString gradeWord(bool passed)
{
    return passed ? QStringLiteral("Pass") : QStringLiteral("Fail");
}

QString gradeText(double score)
{
    // The pass decision is made on the unrounded score, not on the integer shownScore gives.
    return gradeWord(passes(score));
}

QString scoreLine(double score)
{
    return QStringLiteral("Passing Score: ") + QString::number(requiredScore()) + QStringLiteral("   Your Score: ") +
           QString::number(shownScore(score)) + QStringLiteral("   Grade: ") + gradeText(score);
}

QString examName()
{
    // A shipped exam is named by the product; any other exam is named by its definition's title.
    return currentExam().shipped ? productName() : currentExam().definition.title;
}

QString titleLine(const QString& candidateName, const QString& examTitle)
{
    return candidateName + QStringLiteral(",  ") + examName() + QStringLiteral(",  ") + examTitle;
}

SectionTally emptyTally()
{
    // One zeroed entry per section; with no sections the tally is empty.
    return SectionTally(size_t(sectionCount()));
}

SectionTally tallySections(const AnswerSheetArray& sheet)
{
    SectionTally tally = emptyTally();
    for (const AnswerRecord& record : sheet) {
        // Sections are 1-based, so a record with section 0, a negative section or one past the
        // last counts nowhere. With an empty tally, every record is skipped.
        if (record.Section < 1 || record.Section > int(tally.size()))
            continue;
        SectionEntry& entry = tally[record.Section - 1];
        ++entry.items;
        if (record.Correct)
            ++entry.correct;
    }
    // Percentages come only after every record is counted, since each needs its section's final
    // totals.
    for (SectionEntry& entry : tally)
        entry.percentage = sectionPercentage(entry.correct, entry.items);
    return tally;
}

int sectionPercentage(int correct, int items)
{
    // The items check avoids a division by zero. Example: 3 of 5 gives 100 x 3 / 5 = 60, and 2 of
    // 3 gives 66.67, rounded to 67.
    if (items == 0 || correct == 0)
        return 0;
    return int(roundHalfEven(double(SectionScale) * correct / items));
}

QString sectionLabel(int section, const SectionEntry& entry)
{
    // section is 1-based, like the tally's entries.
    return currentSections().at(section - 1) + QStringLiteral(" (") + QString::number(entry.correct) +
           QStringLiteral("/") + QString::number(entry.items) + QStringLiteral(") ");
}

int sectionChartHeight(int sections)
{
    // Six sections fit the height the window has always had; past six, each bar has room for a name
    // wrapped onto two lines.
    constexpr int SixSections = 140;
    constexpr int TwoLines = 30;
    // Up to SectionCount sections keep the fixed height; past it, the height grows by 30 per
    // section, so 10 sections give 300.
    return sections <= SectionCount ? SixSections : sections * TwoLines;
}

QString totalChartText(double score)
{
    return QStringLiteral("Required score: %1. Your score: %2.").arg(requiredScore()).arg(shownScore(score));
}

QString sectionChartText(const SectionTally& tally)
{
    QStringList sections;
    for (int section = 1; section <= int(tally.size()); ++section) {
        const SectionEntry& entry = tally[section - 1];
        sections << QStringLiteral("%1: %2 of %3 correct, %4 per cent.")
                        .arg(currentSections().at(section - 1))
                        .arg(entry.correct)
                        .arg(entry.items)
                        .arg(entry.percentage);
    }
    // The per-section sentences are joined by single blanks into one text.
    return sections.join(' ');
}
