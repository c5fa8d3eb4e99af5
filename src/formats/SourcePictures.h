#pragma once

#include "formats/ImportedQuestion.h"

#include <QString>

#include <optional>

// Why a picture name that a source gives cannot be followed (absolute, or climbing out of its
// folder with ".."), or an empty text when it stays inside.
QString picturePathProblem(const QString& name);

// Pictures that a source names by path, read relative to the source's folder. An empty folder
// means the source came without one (read from memory): then no picture can be read by path.
class SourcePictures {
public:
    explicit SourcePictures(const QString& folder = QString()) : folder_(folder) {}

    // The picture, or none with *problem saying why it could not be read.
    std::optional<ImportedPicture> read(const QString& name, QString* problem) const;

private:
    QString folder_;
};
