/*
 * Maps positions of the sampler's type box and section list to the values stored in the record,
 * and back. The type box holds the two choice variants first, then OtherKinds in order, so
 * itemTypeAt and typeChoiceFor undo each other through the shared ChoiceTypes offset.
 */
#include "sampler/ItemChoices.h"

#include "store/CurrentExam.h"
#include "store/Fields.h"

#include <algorithm>
#include <vector>

namespace {

// This order fixes the type box from position 2 on; typeChoices, itemTypeAt and typeChoiceFor all
// rely on it.
constexpr ItemKind OtherKinds[] = {ItemKind::ShortAnswer, ItemKind::Numerical, ItemKind::Matching, ItemKind::Ordering};
constexpr int ChoiceTypes = 2;

} // namespace

const QStringList& typeChoices()
{
    // Built on the first call and reused by every later one.
    static const QStringList choices = [] {
        QStringList c{QStringLiteral("Single responce"), QStringLiteral("Multiple responces")};
        for (ItemKind kind : OtherKinds)
            c << itemKindTitle(kind);
        return c;
    }();
    return choices;
}

ItemType itemTypeAt(int choice)
{
    if (choice < ChoiceTypes)
        return {ItemKind::Choice, choice == 1};
    // Example: choice 3 gives OtherKinds[1], ItemKind::Numerical.
    return {OtherKinds[choice - ChoiceTypes], false};
}

int typeChoiceFor(ItemKind kind, bool multiple)
{
    if (kind == ItemKind::Choice)
        return multiple ? 1 : 0;
    // Example: ItemKind::Matching is OtherKinds[2], so its entry is 2 + 2 = 4.
    return ChoiceTypes + int(std::find(std::begin(OtherKinds), std::end(OtherKinds), kind) - std::begin(OtherKinds));
}

std::optional<int> typeForText(const QString& text)
{
    const int index = int(typeChoices().indexOf(text));
    if (index < 0)
        return std::nullopt;
    return index;
}

int sectionRowFor(qint64 section)
{
    // Q_SECT counts from 1 and rows from 0: section 3 gives row 2.
    return section >= 1 && section <= sectionCount() ? int(section - 1) : -1;
}

std::optional<int> sectionForRow(int row)
{
    if (row < 0 || row >= sectionCount())
        return std::nullopt;
    return row + 1;
}

QString exhibitNamesText(const QString& pict1, const QString& pict2)
{
    QStringList names;
    for (const QString& name : {pict1, pict2})
        if (!name.isEmpty())
            names << name;
    return names.join(QStringLiteral("; "));
}

int practiceExamForNewItem(const std::vector<QString>& examOfEach, int practiceExams)
{
    // Slot n counts exam n and slot 0 stays unused; there is always at least one exam slot, so
    // min_element has a range even when practiceExams is 0. Texts that are not a number from 1 to
    // the last exam are not counted. Example: practiceExams 3 and exams "1", "1", "3" give counts
    // 2, 0, 1, so exam 2.
    std::vector<int> counts(size_t(std::max(practiceExams, 1)) + 1, 0);
    for (const QString& exam : examOfEach) {
        const int n = exam.toInt();
        if (n >= 1 && n < int(counts.size()))
            ++counts[size_t(n)];
    }
    // min_element returns the first of equal counts, which is the lowest-numbered exam.
    return int(std::min_element(counts.begin() + 1, counts.end()) - counts.begin());
}
