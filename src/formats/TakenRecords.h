#pragma once

#include "formats/TakenQuestions.h"

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class PictureFolder;
class Table;

// Where the taken questions go as records of a table (the user set, or the bank bankc builds).
struct RecordPlacement {
    qint64 firstId = 1;
    std::vector<qint64> sections; // the section of each of the taken questions' categories
    std::vector<qint64> exams;    // the practice exam of each question, for the bank; none for the user set
    // Where the pictures are written, under names no file there has, a picture that questions share
    // once; none when the table has no picture fields. The records name each one as prefix + its name.
    PictureFolder* pictures = nullptr;
    QString picturePrefix;
};

// Appends every taken question to the open table as a record, all through one prepared statement and
// inside the caller's transaction, each text bound where the taken questions keep it. progress(done,
// total) is asked along the way; when it answers false nothing more is appended and the result is
// false. The table gains the feedback fields when a question has feedback on its answers. Throws
// VeldraError when a picture or a record cannot be written.
bool appendTaken(Table& table, const TakenQuestions& taken, const RecordPlacement& placement,
                 const std::function<bool(int done, int total)>& progress = {});
