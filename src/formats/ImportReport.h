#pragma once

#include "formats/ImportedQuestion.h"

#include <QString>

#include <utility>
#include <vector>

// A record of the source, named by its line, with what the import made of it.
struct SourceRemark {
    int line = 0;
    QString text;
};

// What reading one source gave: the questions taken, the records skipped with their reasons, and
// remarks on questions taken with something left behind (a third picture, ...).
struct ImportResult {
    QString format;   // "GIFT", "Moodle XML", ...
    QString encoding; // "UTF-8", "Windows-1252", ... for the text formats
    std::vector<ImportedQuestion> questions;
    std::vector<SourceRemark> skipped;
    std::vector<SourceRemark> remarks;

    // Checks the question against the store's rules and takes it, or names it as skipped.
    void take(ImportedQuestion question);
    void skip(int line, const QString& reason) { skipped.push_back({line, reason}); }
    void remark(int line, const QString& text) { remarks.push_back({line, text}); }
};

// The name a category goes by in the report and in a section choice: its parts joined by "/".
// A question without one is in "(no category)".
QString categoryName(const QStringList& category);

// Every category found with its number of questions, in the order first met.
std::vector<std::pair<QString, int>> questionsPerCategory(const std::vector<ImportedQuestion>& questions);

// The report as lines of text: the format, how many were taken per category, and every skipped
// record and remark with its line.
QStringList reportLines(const ImportResult& result);
