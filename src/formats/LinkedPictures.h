#pragma once

#include "formats/SourcePictures.h"

#include <QString>

#include <optional>

// A picture a question's text links to (an <img src>), as the question gets it.
struct LinkedPicture {
    std::optional<ImportedPicture> picture; // read beside the source, or decoded from a data: URL
    QString missing; // not in the source (a Moodle export's @@PLUGINFILE@@, a web address, a file not there):
                     // the question comes without it, and the report names it
    QString problem; // refused (a path that leads out, data that is no base64): the question is skipped
};

LinkedPicture linkedPicture(const SourcePictures& files, const QString& source);

// The report's remark for the pictures a question came without.
QString missingPicturesRemark(const QStringList& missing);
