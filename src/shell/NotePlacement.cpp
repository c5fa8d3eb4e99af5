/*
 * Matches the noted questions of an old bank to the new bank. It builds a content index of each
 * bank, then checks each noted id in turn: first by the same id with the same content, then by
 * content that occurs once in both banks.
 */
#include "shell/NotePlacement.h"

#include <QHash>

namespace {

struct ContentIndex {
    QHash<qint64, QByteArray> contentById;
    QHash<QByteArray, int> count;
    QHash<QByteArray, qint64> idByContent; // one of the ids holding it

    explicit ContentIndex(const std::vector<QuestionIdentity>& bank)
    {
        contentById.reserve(qsizetype(bank.size()));
        for (const QuestionIdentity& q : bank) {
            contentById.insert(q.id, q.content);
            ++count[q.content];
            idByContent.insert(q.content, q.id);
        }
    }
};

} // namespace

NotePlacement placeNotes(const std::vector<QuestionIdentity>& oldBank, const std::vector<qint64>& notedIds,
                         const std::vector<QuestionIdentity>& newBank)
{
    const ContentIndex before(oldBank);
    const ContentIndex after(newBank);
    NotePlacement placement;
    for (const qint64 id : notedIds) {
        const QByteArray content = before.contentById.value(id);
        const auto same = after.contentById.constFind(id);
        // Example: old ids 7 (content A) and 9 (B), new ids 9 (B), 12 (A) and 15 (B). The note on
        // 9 stays on 9, and the note on 7 moves to 12.
        if (same != after.contentById.cend() && *same == content)
            placement.placed.push_back({id, id});
        else if (before.count.value(content) == 1 && after.count.value(content) == 1)
            placement.placed.push_back({id, after.idByContent.value(content)});
        else
            placement.unplaced.push_back(id);
    }
    return placement;
}
