#pragma once

#include "formats/QuestionFormat.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class Session;

// What makes the output an exam file, whose sections are the source's categories.
struct ExamFileOptions {
    QString title; // empty: the source's name
    QString code;
    int requiredScore = 700;
    int scaleTop = 1000;
    int minutes = 0;                      // 0: a minute per question
    QHash<QString, QString> sectionNames; // category (full name or last part) -> its section's name
};

// What bankc is told when it builds a bank from a question file in one of the interchange formats.
struct BankImportOptions {
    QString source;
    QString pictureDir;
    QString output;
    std::optional<QuestionFormat> format; // none: recognised from the content
    QString encoding;                     // empty: recognised from the bytes
    QString columns;                      // a sheet's columns as csvColumnsFromText reads them; empty: by its header
    QHash<QString, int> sections;         // category (full name or last part) -> section
    int defaultSection = 0;
    int exam = 0;                            // 0: from the category's name, else spread over the seven practice exams
    std::optional<ExamFileOptions> examFile; // the output is an exam file, its pictures inside it
};

struct BankImportOutcome {
    QStringList report;   // what was read, taken and skipped, and where it went
    QStringList problems; // why nothing was written
    bool written = false;
};

// Reads the source, maps its categories to sections and practice exams, writes its pictures into the
// picture folder (or into the exam file) and the bank to the output, all or nothing: with a problem, the output is left
// as it was and no picture of this run stays behind. The pictures a run killed half-way left there, that the output
// bank does not name, are removed first.
BankImportOutcome importBank(const BankImportOptions& options, Session& session);
