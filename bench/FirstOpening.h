#pragma once

#include "Measure.h"

#include <QString>

#include <vector>

// What the user waits for the first time after the program starts, each in a fresh process over the
// bank of folder, with the history of studyFigures: first_dialog (from "All Questions" until its start
// dialog is shown, the bank found sound by an earlier start) and first_prepare (from the dialog's OK
// until the first item is painted), each beside SQLite's copy of the rows; first_dialog_new, the same
// dialog for a bank no start has opened yet; first_history, opening "Score History" until it is painted,
// beside the aggregate query over its answers, and first_history_new, the same for a bank changed
// since (its notes removed), which is checked first.
void firstOpeningFigures(const QString& folder, const QString& suffix, std::vector<Figure>& cpu,
                         std::vector<Figure>& wall);

// first_history over a bank ten times as large (1,000,000 questions of short texts) and
// the same history: the opening must not grow with the bank.
void largeBankHistoryFigure(const QString& folder, std::vector<Figure>& cpu, std::vector<Figure>& wall);

// The child runs those figures are taken from: a fresh process starts "All Questions", or opens "Score
// History", and reports its spans.
void firstExamChild(const QString& folder);
void firstHistoryChild(const QString& folder);
