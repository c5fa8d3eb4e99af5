#pragma once

#include "formats/ImportReport.h"
#include "formats/SourcePictures.h"

#include <QByteArray>
#include <QString>

// The file at the root of a content package that names its items.
inline const QString ManifestName = QStringLiteral("imsmanifest.xml");

// Reads QTI: one QTI 2.x assessmentItem (choiceInteraction, maxChoices 1 for single response,
// correctResponse, modalFeedback as the explanation, <img> and <object> pictures); a content package, by
// its imsmanifest.xml, with the sections of its assessmentTest as categories, either unpacked into a
// folder (files) or as the zip itself (bytes: everything is then read from the zip); and QTI 1.2
// questestinterop as Canvas and Blackboard export it, alone or in the packages Canvas (.imscc and its QTI
// export), Respondus and Blackboard write. QTI 3.0 is refused, naming the version.
// A zip that cannot be read safely (see ZipArchive) throws VeldraError: the whole package is refused.
ImportResult readQti(const QByteArray& bytes, const SourcePictures& files);
