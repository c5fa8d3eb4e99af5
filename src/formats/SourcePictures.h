#pragma once

#include "formats/ImportedQuestion.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The files that a source names by path (pictures, a package's items), read relative to the source's
// folder and never from outside it (the exhibit rules of the store: no absolute names, nothing that
// climbs out with "..", no link that leads out). An empty folder means the source came without one (read from
// memory): then nothing can be read by path.
class SourcePictures {
public:
    explicit SourcePictures(const QString& folder = QString()) : folder_(folder) {}

    // The same folder, with names read relative to a folder inside it (a package's item in its folder).
    SourcePictures below(const QString& subfolder) const;

    // The picture, or none with *problem saying why it could not be read.
    std::optional<ImportedPicture> read(const QString& name, QString* problem) const;
    // Any file, "what" naming it in the problem ("item", "test").
    std::optional<QByteArray> readFile(const QString& name, const QString& what, QString* problem) const;

private:
    QString folder_;
    QString base_; // relative to folder_
};
