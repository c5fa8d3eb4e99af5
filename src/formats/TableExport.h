#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Session;

struct TableExportOutcome {
    QStringList report;   // what was written, and what the format could not carry
    QStringList problems; // why nothing was written
    int written = 0;
};

// The formats questions are written in: the interchange formats' option words and "json", the bank's
// source.
QStringList exportFormatOptions();
// "GIFT", ..., "QTI 2.1 package", "JSON bank source": as a user picks one.
QString exportFormatName(const QString& option);
// The file the save dialog offers for the format, in the filter form of Dialogs.h ("GIFT file|*.gift;*.txt").
QString exportFormatFilter(const QString& option);
// The name the save dialog offers ("questions.gift", "questions.zip" for a QTI package).
QString exportFileName(const QString& option);
// The path as typed, with the format's extension added when the name has none ("questions" ->
// "questions.gift").
QString withFormatExtension(const QString& path, const QString& option);

// Writes the questions of a bank or a user set (a table file), or only the one with the id, in a format
// of exportFormatOptions() ("qti": the output is a zip package holding the items and their pictures),
// with their pictures where the format puts them. The pictures first, then the file, each replaced in
// one step: a failed write keeps the file that was there and names why. A picture's file that is there
// already was not written by this export: it is replaced only when mayReplace(path) answers true, and
// nothing is written through a link (a picture's or its folder's); otherwise nothing is written and
// the problem names the file.
TableExportOutcome exportTable(const QString& format, const QString& tablePath, const QString& output,
                               Session& session, std::optional<qint64> onlyId,
                               const std::function<bool(const QString& path)>& mayReplace);
