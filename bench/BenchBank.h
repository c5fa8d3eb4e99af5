#pragma once

#include <QString>

// The sizes of the texts of a generated question.
struct TextSizes {
    int question = 700;
    int answer = 50; // each of six
    int explanation = 300;
};

// Writes veldra.DAT into folder with count questions of the given sizes (about 1.3 kB a row by
// default), all in practice exams and spread over the sections, much as a real bank would be. Made
// with one SQLite statement so that a large bank costs seconds, not minutes.
void generateBank(const QString& folder, int count, TextSizes sizes = {});
