#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// One question of a bank as the carrying-over of notes tells questions apart: its id and what the
// user reads of it (any digest that tells two texts apart will do).
struct QuestionIdentity {
    qint64 id = 0;
    QByteArray content;
};

struct NotePlacement {
    struct Move {
        qint64 from; // the question's id in the old bank
        qint64 to;   // its id in the new bank
    };
    std::vector<Move> placed;
    std::vector<qint64> unplaced; // old ids, in the order given
};

// Finds for each noted question of the old bank the question of the new bank that is certainly the
// same: the one with the same id and content, else the only one with its content when no other
// question of the old bank had that content. Anything else (content corrected, removed, or shared by
// several questions) stays unplaced, never placed by its number alone. No two notes meet on one
// question: a claim by content alone needs that content to be unique in both banks.
NotePlacement placeNotes(const std::vector<QuestionIdentity>& oldBank, const std::vector<qint64>& notedIds,
                         const std::vector<QuestionIdentity>& newBank);
