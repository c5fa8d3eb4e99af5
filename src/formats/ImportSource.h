#pragma once

#include "formats/ImportReport.h"
#include "formats/QuestionFormat.h"
#include "formats/TakenQuestions.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// A question file read for an import: what it holds, and the questions taken from it, kept until they
// are stored, so that what is stored is what the report showed.
struct ImportSource {
    QString path;
    ImportResult result; // counts, skipped records and remarks; its questions are in taken
    TakenQuestions taken;
};

// The questions in the file's bytes read as the format; those with a picture that is no picture are
// skipped (each picture decoded once). progress(taken) is asked along the way, when given; when it
// answers false the reading stops and the result is none. Throws VeldraError from the reader when the
// bytes cannot be read as the format.
// The choices say how the bytes are read where their content cannot tell; bytes in a chosen encoding
// come already recoded (recodedAsUtf8), so that the format was recognised from the text.
std::optional<ImportSource> takeQuestions(const QString& path, const QByteArray& bytes, QuestionFormat format,
                                          const std::function<bool(int taken)>& progress = {},
                                          const ReadingChoices& choices = {});
