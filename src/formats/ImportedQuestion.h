#pragma once

#include "store/ItemKey.h"
#include "store/QuestionRules.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// A picture that came with a question: its file name as the source gave it, and its bytes.
struct ImportedPicture {
    QString name;
    QByteArray bytes;
};

// One question as any interchange format carries it, before it becomes a record. A choice question
// has its answers, keys and feedback here; any other kind has none of them, and its key says all.
struct ImportedQuestion {
    QString text;
    ItemKey key;
    QStringList answers;
    // The feedback on each answer, at the answer's index; empty, or shorter than answers, where the
    // answers after have none.
    QStringList feedback;
    std::array<bool, MaxAnswers> keys{};
    bool multiple = false;
    QString explanation;
    // The category path, outermost first, without Moodle's "$course$/top/" prefix.
    QStringList category;
    std::vector<ImportedPicture> pictures;
    // A question with only its second exhibit: its one picture is that one, and stays second.
    bool onlySecondExhibit = false;
    // Where the record starts in the source (a text line or an XML line), 1-based.
    int line = 0;

    int keyCount() const;
    bool hasFeedback() const;
    // The picture shown as exhibit 1 or 2, none where the question has no such exhibit.
    const ImportedPicture* exhibit(int number) const;
};

// Why a question of more answers than an item holds is skipped: "has 7 answers, more than the 6 (a to
// f) an item holds; none is left out to fit".
QString tooManyAnswers(qsizetype count);

// Why the question cannot become an item (no key, too many answers, a text over the store's limits,
// ...), or an empty text when it can.
QString questionProblem(const ImportedQuestion& question);
