#pragma once

#include "formats/ExportResult.h"
#include "formats/ImportedQuestion.h"

#include <vector>

// The writers of the interchange formats. Each writes what its reader takes back, and names in the
// result what the format cannot carry. Pictures go into the file where the format has room for them
// (Moodle XML, QTI's package) and otherwise beside it, in the "pictures" folder.
ExportResult writeGift(const std::vector<ImportedQuestion>& questions);
ExportResult writeAiken(const std::vector<ImportedQuestion>& questions);
ExportResult writeCsv(const std::vector<ImportedQuestion>& questions);
ExportResult writeMoodleXml(const std::vector<ImportedQuestion>& questions);
// A QTI 2.1 content package, the bytes a zip: its imsmanifest.xml, an item file per question, an
// assessmentTest with a section per category, and the pictures in "pictures/", all inside it.
ExportResult writeQti(const std::vector<ImportedQuestion>& questions);

// The weight in percent an answer gets where a format weighs answers: in a multiple-response
// question the right ones share 100 and the wrong ones -100, as Moodle advises, so that ticking every
// box scores nothing; in a single-response one the key has 100.
double answerPercent(const ImportedQuestion& question, int answer);

// A two-answer single-response item "True"/"False": the formats that have a true/false kind write it so.
bool isTrueFalse(const ImportedQuestion& question);

// The bank's JSON source, as bankc compiles it: section and practice exam from each question's category
// (see bankCategory), exhibits named in the "pictures" folder written beside it. A question whose
// category presets no section is not written.
ExportResult writeBankJson(const std::vector<ImportedQuestion>& questions);
