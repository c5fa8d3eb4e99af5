#pragma once

#include "formats/QuestionFormat.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class Session;

// What bankc is told when it builds a bank from a question file in one of the interchange formats.
struct BankImportOptions {
    QString source;
    QString pictureDir;
    QString output;
    std::optional<QuestionFormat> format; // none: recognised from the content
    QHash<QString, int> sections;         // category (full name or last part) -> section
    int defaultSection = 0;
    int exam = 0; // 0: from the category's name, else spread over the seven practice exams
};

struct BankImportOutcome {
    QStringList report;   // what was read, taken and skipped, and where it went
    QStringList problems; // why nothing was written
    bool written = false;
};

// Reads the source, maps its categories to sections and practice exams, writes its pictures into the
// picture folder and the bank to the output, all or nothing: with a problem, the output is left as it
// was and no picture of this run stays behind. The pictures a run killed half-way left there, that
// the output bank does not name, are removed first.
BankImportOutcome importBank(const BankImportOptions& options, Session& session);
