/*
 * Maps a question's category path to an exam section and practice exam. presetSection and
 * presetExam read them from the category's own names. sectionOf prefers the user's chosen map (by
 * the name categoryName gives, then by the last part), then the preset, then the default.
 * assignSections applies sectionOf to a whole list. examSections instead makes each distinct last
 * part a section of its own, and bankCategory builds a category from which presetSection and
 * presetExam can read the numbers back.
 */
#include "formats/SectionMapping.h"

#include "formats/ImportReport.h"
#include "store/ExamDefinition.h"
#include "store/Fields.h"

#include <QRegularExpression>

int presetSection(const QStringList& category)
{
    if (category.isEmpty())
        return 0;
    // Only the last part decides the section; simplified() collapses runs of whitespace, and names
    // are compared without regard to case.
    const QString name = category.last().simplified();
    for (int s = 0; s < SectionCount; ++s)
        if (name.compare(SectionNames()[s], Qt::CaseInsensitive) == 0)
            return s + 1;
    // "3", "3. Networks" or "Section 3": a number that only starts a word ("3D modelling") is no section.
    static const QRegularExpression numbered(R"(^(?:section\s*([1-6])(?![0-9]|\.[0-9])|([1-6])(?:\.(?![0-9])|$)))",
                                             QRegularExpression::CaseInsensitiveOption);
    // Only one of the two groups takes part in a match, so the other is empty and the join is the
    // digit alone: "Section 4" gives "4" + "", "3. Networks" gives "" + "3". "3.5" is refused by
    // the lookahead.
    if (const QRegularExpressionMatch m = numbered.match(name); m.hasMatch())
        return (m.captured(1) + m.captured(2)).toInt();
    return 0;
}

int presetExam(const QStringList& category)
{
    static const QRegularExpression exam(R"(^(?:practice\s+)?exam\s+([A-G])$)",
                                         QRegularExpression::CaseInsensitiveOption);
    // The first part that matches wins; "Practice Exam B" gives 'B' - 'A' + 1 = 2.
    for (const QString& part : category)
        if (const QRegularExpressionMatch m = exam.match(part.simplified()); m.hasMatch())
            return m.captured(1).toUpper()[0].unicode() - 'A' + 1;
    return 0;
}

int sectionOf(const QStringList& category, const QHash<QString, int>& chosen, int defaultSection)
{
    // A value of 0 means "not chosen", so a stored 0 falls through to the next source.
    int section = chosen.value(categoryName(category), 0);
    if (section == 0 && !category.isEmpty())
        section = chosen.value(category.last(), 0);
    if (section == 0)
        section = presetSection(category);
    return section == 0 ? defaultSection : section;
}

SectionAssignment assignSections(const std::vector<QStringList>& categories, const QHash<QString, int>& chosen,
                                 int defaultSection)
{
    SectionAssignment result;
    result.sections.reserve(categories.size());
    for (const QStringList& category : categories) {
        const int section = sectionOf(category, chosen, defaultSection);
        // Each unmapped name is listed once, in order of first appearance; the category still gets
        // a 0 so that sections stays index for index with categories.
        if (section == 0 && !result.unmapped.contains(categoryName(category)))
            result.unmapped << categoryName(category);
        result.sections.push_back(section);
    }
    return result;
}

QStringList bankCategory(int exam, int section)
{
    // A section outside 1..SectionCount gives an empty name rather than failing.
    const QString sectionName = section >= 1 && section <= SectionCount ? SectionNames()[section - 1] : QString();
    if (exam >= 1 && exam <= 7)
        return {practiceExamName(exam), sectionName};
    return {sectionName};
}

ExamSections examSections(const std::vector<QStringList>& categories, const QHash<QString, QString>& renamed)
{
    ExamSections result;
    QHash<QString, int> numbers; // case-folded name -> section
    for (const QStringList& category : categories) {
        QString name = renamed.value(categoryName(category));
        // The full name's entry in renamed wins; otherwise the last part's entry, and failing that
        // the last part itself.
        if (name.isEmpty() && !category.isEmpty())
            name = renamed.value(category.last(), category.last());
        name = name.trimmed();
        if (name.isEmpty())
            name = QStringLiteral("General");
        // operator[] inserts 0 for a new case-folded name, which marks it as unseen. The first
        // spelling met becomes the section's name, and its number is its place in names, counted
        // from 1.
        int& number = numbers[name.toCaseFolded()];
        if (number == 0) {
            result.names << name;
            number = int(result.names.size());
        }
        result.sections.push_back(number);
    }
    return result;
}
