#include "formats/ImportReport.h"

#include <algorithm>

namespace {

// Only two exhibits fit an item; the rest are named so the user knows they were left.
constexpr int MaxPictures = 2;

} // namespace

void ImportResult::take(ImportedQuestion question)
{
    const QString problem = questionProblem(question);
    if (!problem.isEmpty()) {
        skip(question.line, problem);
        return;
    }
    if (question.pictures.size() > MaxPictures) {
        QStringList left;
        for (size_t i = MaxPictures; i < question.pictures.size(); ++i)
            left << question.pictures[i].name;
        remark(question.line, QString("only the first two pictures are taken; left out: %1").arg(left.join(", ")));
        question.pictures.resize(MaxPictures);
    }
    questions.push_back(std::move(question));
}

QString categoryName(const QStringList& category)
{
    return category.isEmpty() ? QStringLiteral("(no category)") : category.join('/');
}

std::vector<std::pair<QString, int>> questionsPerCategory(const std::vector<ImportedQuestion>& questions)
{
    std::vector<std::pair<QString, int>> counts;
    for (const ImportedQuestion& q : questions) {
        const QString name = categoryName(q.category);
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == name; });
        if (it == counts.end())
            counts.emplace_back(name, 1);
        else
            ++it->second;
    }
    return counts;
}

QStringList reportLines(const ImportResult& result)
{
    QStringList lines;
    QString head = QString("Format: %1").arg(result.format);
    if (!result.encoding.isEmpty())
        head += QString(", read as %1").arg(result.encoding);
    lines << head;
    lines << QString("Taken: %1 question%2").arg(result.questions.size()).arg(result.questions.size() == 1 ? "" : "s");
    for (const auto& [name, count] : questionsPerCategory(result.questions))
        lines << QString("  %1: %2").arg(name).arg(count);
    if (!result.skipped.empty()) {
        lines << QString("Skipped: %1").arg(result.skipped.size());
        for (const SourceRemark& s : result.skipped)
            lines << QString("  line %1: %2").arg(s.line).arg(s.text);
    }
    for (const SourceRemark& r : result.remarks)
        lines << QString("Note, line %1: %2").arg(r.line).arg(r.text);
    return lines;
}
