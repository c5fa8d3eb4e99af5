#pragma once

#include <QString>

class Table;

// What keeps the current item of the user set from being stored, worded for the user; empty when
// the item is sound. Its texts must keep within the store's limits and its section must be one of
// the six, whichever way the item is stored (Save, or moving on from a changed item).
QString itemProblem(Table& table);
