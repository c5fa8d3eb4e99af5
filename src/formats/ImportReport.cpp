/*
 * Collects what reading one source gives. take checks each question with questionProblem and skips
 * it with its reason if one is found. It cuts the pictures down to two, with a remark naming those
 * left out. It then keeps the question, or hands it to the receiver when one is set. The
 * per-category counts are made by count in either case, so taken and reportLines describe the
 * source even when its questions were handed on. The free helpers build the report's phrases and
 * lines from a finished result.
 */
#include "formats/ImportReport.h"

#include <algorithm>

namespace {

// Only two exhibits fit an item; the rest are named so the user knows they were left.
constexpr int MaxPictures = 2;

} // namespace

// A skipped question is named by its text, which skip shortens with firstWords. Pictures beyond
// MaxPictures are named in a remark and dropped before the question is kept or handed on.
void ImportResult::take(ImportedQuestion question)
{
    const QString problem = questionProblem(question);
    if (!problem.isEmpty()) {
        skip(question.line, problem, question.text);
        return;
    }
    // For pictures x, y and z, left is "z", the remark reads "...left out: z", and resize keeps x
    // and y.
    if (question.pictures.size() > MaxPictures) {
        QStringList left;
        for (size_t i = MaxPictures; i < question.pictures.size(); ++i)
            left << question.pictures[i].name;
        remark(question.line, QString("only the first two pictures are taken; left out: %1").arg(left.join(", ")));
        question.pictures.resize(MaxPictures);
    }
    if (!receiver) {
        count(question.category, !question.pictures.empty());
        questions.push_back(std::move(question));
        return;
    }
    // These are read out before the question is moved into the receiver, since the moved-from
    // question cannot be relied on afterwards.
    const int line = question.line;
    const QString text = question.text; // shared, not copied: named only if the receiver refuses
    const QStringList category = question.category;
    const bool pictures = !question.pictures.empty();
    const QString refused = receiver(std::move(question));
    // Only an empty answer counts the question; a refusal becomes a skip with the receiver's
    // reason, so a refused question is never in the counts.
    if (refused.isEmpty())
        count(category, pictures);
    else
        skip(line, refused, text);
}

// The sum of the category counts, so it holds both kept and handed-on questions and never skipped
// ones.
int ImportResult::taken() const
{
    int sum = 0;
    for (const CategoryCount& c : categories)
        sum += c.questions;
    return sum;
}

void ImportResult::count(const QStringList& category, bool pictures)
{
    // Once a question with pictures is counted, withPictures stays true.
    withPictures = withPictures || pictures;
    // Questions come category by category as a rule: the last one met is looked at first.
    const auto same = std::find_if(categories.rbegin(), categories.rend(),
                                   [&](const CategoryCount& c) { return sameCategory(c.category, category); });
    // The search is from the back, so a run of questions in one category finds its entry at once.
    if (same != categories.rend()) {
        ++same->questions;
        return;
    }
    // When no entry holds the same path, entries are compared by joined name. Paths {"a/b"} and
    // {"a", "b"} both give "a/b" and share one count, under the path met first.
    const QString name = categoryName(category);
    auto it = std::find_if(categories.begin(), categories.end(), [&](const CategoryCount& c) { return c.name == name; });
    if (it == categories.end())
        categories.push_back({category, name, 1});
    else
        ++it->questions;
}

bool sameCategory(const QStringList& a, const QStringList& b)
{
    // The data pointer and size compare copies of one list at no cost; lists built apart fall
    // through to comparing their texts.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Only the first 192 characters (Characters * 4) are simplified, so a very long text is never
// processed whole.
QString firstWords(const QString& text)
{
    constexpr int Words = 6;
    constexpr int Characters = 48;
    const QString simple = text.left(Characters * 4).simplified();
    qsizetype end = 0;
    // Each pass finds the next space after end. For "a b c d e f g h" the spaces found are at 1,
    // 3, 5, 7, 9 and 11, so the text is cut to "a b c d e f". With fewer words indexOf gives -1
    // and the loop stops.
    for (int w = 0; w < Words && end >= 0 && end < simple.size(); ++w)
        end = simple.indexOf(u' ', end + 1);
    QString words = end < 0 ? simple : simple.left(end);
    // Six long words can still exceed 48 characters, so the result is cut again.
    if (words.size() > Characters)
        words = words.left(Characters).trimmed();
    // "..." is added only when something of the simplified text was cut off.
    return words.size() < simple.size() ? words + "..." : words;
}

QString withArticle(const QString& word)
{
    // Only the first letter is looked at; an empty word takes "a ".
    const bool vowel = !word.isEmpty() && QStringLiteral("aeiouAEIOU").contains(word[0]);
    return (vowel ? "an " : "a ") + word;
}

QString countOf(qsizetype n, const QString& noun)
{
    // Only 1 is singular: 0 gives "0 questions".
    return QString("%1 %2%3").arg(n).arg(noun).arg(n == 1 ? "" : "s");
}

QString placeOf(const SourceRemark& remark)
{
    const QString line = QString("line %1").arg(remark.line);
    return remark.words.isEmpty() ? line : QString("%1, \"%2\"").arg(line, remark.words);
}

void sortByLine(std::vector<SourceRemark>& remarks)
{
    // stable_sort keeps the remarks of one line in the order they were made.
    std::stable_sort(remarks.begin(), remarks.end(),
                     [](const SourceRemark& a, const SourceRemark& b) { return a.line < b.line; });
}

QString categoryName(const QStringList& category)
{
    return category.isEmpty() ? QStringLiteral("(no category)") : category.join('/');
}

QStringList reportLines(const ImportResult& result)
{
    QStringList lines;
    // The head names the format, then the encoding when one was set.
    QString head = QString("Format: %1").arg(result.format);
    if (!result.encoding.isEmpty())
        head += QString(", read as %1").arg(result.encoding);
    lines << head;
    const int taken = result.taken();
    lines << "Taken: " + countOf(taken, "question");
    for (const CategoryCount& c : result.categories)
        lines << QString("  %1: %2").arg(c.name).arg(c.questions);
    // The skipped section appears only when something was skipped; remarks follow in the order
    // they were made.
    if (!result.skipped.empty()) {
        lines << QString("Skipped: %1").arg(result.skipped.size());
        for (const SourceRemark& s : result.skipped)
            lines << QString("  %1: %2").arg(placeOf(s), s.text);
    }
    for (const SourceRemark& r : result.remarks)
        lines << QString("Note, line %1: %2").arg(r.line).arg(r.text);
    return lines;
}
