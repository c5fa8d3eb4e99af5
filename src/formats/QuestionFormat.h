#pragma once

#include "formats/CsvReader.h"
#include "formats/ImportReport.h"
#include "formats/SourcePictures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

enum class QuestionFormat { Gift, Aiken, Csv, MoodleXml, Qti };

// "GIFT", "Aiken", "CSV", "Moodle XML", "QTI": as the report names it.
QString formatName(QuestionFormat format);
// The option word ("gift", "aiken", "csv", "moodlexml", "qti"), and the format for one.
QString formatOption(QuestionFormat format);
std::optional<QuestionFormat> formatForOption(const QString& option);
QStringList formatOptions();

// The format a file's bytes are in, recognised from the content alone; none with *why saying what the
// bytes look like when they are no question file this program reads. Text that is none of the formats
// but starts with a row of three cells or more is a sheet, whose columns the user may choose.
std::optional<QuestionFormat> detectFormat(const QByteArray& bytes, QString* why);

// A question file is read whole: one larger than this is no question file anyone wrote, and would
// only fill the memory.
inline constexpr qint64 MaxQuestionFileBytes = qint64(256) << 20;
// Why a question file of this size is not read ("it is 300.5 MB, over the 256 MB a question file may
// have"), or an empty text when it may be.
QString questionFileSizeProblem(qint64 bytes);

// What the user chose about reading a file where its content cannot tell.
struct ReadingChoices {
    QString encoding;           // the bytes' encoding; empty: recognised from them
    CsvColumnChoice csvColumns; // a sheet's columns; empty: by its header's names
};

// The questions in the bytes, read as the format. Pictures named by path are read through pictures.
// With a receiver, each question taken is handed to it instead of being kept in the result.
ImportResult readQuestions(const QByteArray& bytes, QuestionFormat format, const SourcePictures& pictures,
                           const QuestionReceiver& receiver = {}, const ReadingChoices& choices = {});
