#pragma once

#include "store/ItemKey.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the sampler's type box and section list mean for the record, kept apart from the widgets.

// The type box's entries: the two choice types, spelt as the user has always seen them, then the
// other kinds of item.
const QStringList& typeChoices();

// What an entry of the type box stands for: the kind, and Q_TYPE for a choice item.
struct ItemType {
    ItemKind kind = ItemKind::Choice;
    bool multiple = false;
};
ItemType itemTypeAt(int choice);

// The entry the type box shows for a stored kind and Q_TYPE (a choice item with false or empty Q_TYPE:
// single response).
int typeChoiceFor(ItemKind kind, bool multiple);

// The entry a text in the type box stands for; none for any other text, which leaves the type as it is.
std::optional<int> typeForText(const QString& text);

// The section list's position for a stored Q_SECT; -1 (no selection) outside the current exam's sections.
int sectionRowFor(qint64 section);

// The Q_SECT a selected position stands for; none when nothing valid is selected.
std::optional<int> sectionForRow(int row);

// The item's exhibit names as the sampler lists them ("pictures/map.png; pictures/map-2.png"), empty
// when it has none. Only imported items have any; the sampler shows them and never changes them.
QString exhibitNamesText(const QString& pict1, const QString& pict2);

// The practice exam a new question of an exam of the user's own joins: of its practice exams (1 to
// practiceExams), the one with the fewest questions, the first of those tied; the first when it has
// none. Only questions of a practice exam are in "All Questions".
int practiceExamForNewItem(const std::vector<QString>& examOfEach, int practiceExams);
