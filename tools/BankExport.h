#pragma once

#include <QString>
#include <QStringList>

class Session;

struct BankExportOutcome {
    QStringList report;   // what was written, and what the format could not carry
    QStringList problems; // why nothing was written
};

// Writes the questions of a bank or a user set (a table file) in an interchange format ("gift", "aiken",
// "csv", "moodlexml", "qti" (the output being the package's imsmanifest.xml), or "json" for the
// bank's source), with their pictures where the format puts them.
BankExportOutcome exportBank(const QString& format, const QString& tablePath, const QString& output, Session& session);
