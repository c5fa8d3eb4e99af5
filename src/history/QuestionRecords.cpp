/*
 * Tallies graded answers per question and turns the tallies into review lines and a ranked list of
 * missed bank questions. questionRecords walks the answers oldest first, so later answers
 * overwrite a record's section and lastRight, then hands the counts to an ordered map. mostMissed
 * filters and sorts that map, and textStart shortens a question's text to one line for lists.
 */
#include "history/QuestionRecords.h"

#include <algorithm>
#include <unordered_map>

QuestionKey questionOf(const GradedAnswer& a)
{
    return {a.fromUserSet ? QuestionSource::UserSet : QuestionSource::Bank, a.question};
}

std::map<QuestionKey, QuestionRecord> questionRecords(const std::vector<GradedAnswer>& oldestFirst,
                                                      qint64 reviewedExam)
{
    // Counted in a hash table, then put in order once: a few hundred questions over 100,000 answers.
    std::unordered_map<QuestionKey, QuestionRecord, QuestionKeyHash> records;
    for (const GradedAnswer& a : oldestFirst) {
        const QuestionKey key = questionOf(a);
        QuestionRecord& r = records[key];
        r.key = key;
        r.section = a.section;
        ++r.answered;
        if (a.correct)
            ++r.right;
        // Answers of the exam in review are left out of lastRight, and since answers come oldest
        // first, the last assignment wins: exam 5 right then exam 7 wrong, with 7 in review,
        // leaves lastRight true.
        if (a.examId != reviewedExam)
            r.lastRight = a.correct;
    }
    return {records.begin(), records.end()};
}

QString answerRecordText(const QuestionRecord& r)
{
    QString text = QStringLiteral("Answered %1 %2, right %3")
                       .arg(r.answered)
                       .arg(r.answered == 1 ? QStringLiteral("time") : QStringLiteral("times"))
                       .arg(r.right);
    if (r.lastRight)
        text += *r.lastRight ? QStringLiteral("; last time right") : QStringLiteral("; last time wrong");
    return text;
}

std::vector<QuestionRecord> mostMissed(const std::map<QuestionKey, QuestionRecord>& records)
{
    std::vector<QuestionRecord> missed;
    for (const auto& [key, r] : records)
        if (key.source == QuestionSource::Bank && r.answered >= MissedAtLeastAnswered && r.right < r.answered)
            missed.push_back(r);
    std::sort(missed.begin(), missed.end(), [](const QuestionRecord& a, const QuestionRecord& b) {
        // right/answered compared without rounding
        const qint64 lhs = qint64(a.right) * b.answered, rhs = qint64(b.right) * a.answered;
        if (lhs != rhs)
            return lhs < rhs;
        if (a.answered != b.answered)
            return a.answered > b.answered;
        return a.key.number < b.key.number;
    });
    return missed;
}

QString textStart(const QString& text)
{
    const QString line = text.simplified();
    // Three characters are kept for "...", and trimmed drops a space left at the cut, so an
    // 80-character line becomes at most 57 characters plus "...".
    return line.size() <= TextStartLength ? line : line.left(TextStartLength - 3).trimmed() + QStringLiteral("...");
}
