#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the sampler's type box and section list mean for the record, kept apart from the widgets.

// The type box's two entries, spelt as the user has always seen them.
const QStringList& typeChoices();

// The entry the type box shows for a stored Q_TYPE (false or empty: single response).
int typeChoiceFor(bool multiple);

// The Q_TYPE that a text in the type box stands for; none for any other text, which leaves Q_TYPE as it is.
std::optional<bool> typeForText(const QString& text);

// The section list's position for a stored Q_SECT; -1 (no selection) outside the six sections.
int sectionRowFor(qint64 section);

// The Q_SECT a selected position stands for; none when nothing valid is selected.
std::optional<int> sectionForRow(int row);

// The item's exhibit names as the sampler lists them ("pictures/map.png; pictures/map-2.png"), empty
// when it has none. Only imported items have any; the sampler shows them and never changes them.
QString exhibitNamesText(const QString& pict1, const QString& pict2);
