#pragma once

#include "formats/ImportReport.h"
#include "formats/SourcePictures.h"

#include <QHash>

// The columns of the program's CSV profile, in the order it writes them. A sheet may hold them in any
// order; "question", "a", "b" and "correct" are required.
const QStringList& csvColumns();

// Reads the program's CSV profile: a header row naming the columns above, the separator "," ";" or tab
// as the header uses it, "correct" as letters like "B" or "A;C" (more than one makes the question
// multiple response), "section" as the category (a path "a/b" as in Moodle), exhibits as paths relative to the sheet's
// folder, "type" as the kind (empty for a choice question; "shortanswer", "numerical", "matching",
// "ordering" take their key from the answer cells, as docs/question-formats.md lays out; a sheet with a
// "type" column needs no "correct").
// Read from the bytes row by row (UTF-8, with or without its mark, Windows-1252 when the bytes are not
// UTF-8, or UTF-16 with its mark): each question is handed to the receiver, when there is one, as it
// is read. The result names the encoding.
// The layouts of the common Moodle CSV question plugins are read too: "questiontext", "A" to "D" and
// the right letters in "Answer 1" and "Answer 2", or the answers in one ";"-separated "choices" cell
// and "answer" naming the right one by letter or by its text. A row without answers whose key is a
// word (Y/N, yes/no, T/F, true/false) is a true/false question.
// With columns chosen (the profile's names in csvColumns() to the sheet's columns, counted from 0),
// the header row's names are passed over: a sheet of any header is read as the user says.
using CsvColumnChoice = QHash<QString, int>;
ImportResult readCsv(const QByteArray& bytes, const SourcePictures& pictures, const QuestionReceiver& receiver = {},
                     const CsvColumnChoice& chosen = {});

// The header row's cells, for choosing columns by them; empty when the sheet is.
QStringList csvHeaderCells(const QByteArray& bytes);

// A choice of columns as text, "question=Frage,a=2,b=Answer B,correct=Key": each of the profile's names
// given the sheet's column by its header's name or its number from 1. Empty, with *problem saying
// why, when a name is not the profile's or a column is not the sheet's.
CsvColumnChoice csvColumnsFromText(const QString& text, const QStringList& header, QString* problem);
