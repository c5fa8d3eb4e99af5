#pragma once

#include <QString>

#include <array>

class Table;

// What keeps the current item of the user set from being stored, worded for the user; empty when
// the item is sound. Its texts must keep within the store's limits and its section must be one of
// the six, whichever way the item is stored (Save, or moving on from a changed item).
QString itemProblem(Table& table);

// Why an item as it stands is no sound question, in the words of the bank's question rules
// ("the key b names an empty answer"); empty when it is one. Such an item can still be saved, as a
// draft; Save warns of it.
QString answerProblem(bool multiple, const std::array<QString, 6>& answers, const std::array<bool, 6>& keys);
