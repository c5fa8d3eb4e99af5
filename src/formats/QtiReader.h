#pragma once

#include "formats/ImportReport.h"
#include "formats/SourcePictures.h"

#include <QByteArray>

// Reads QTI: one QTI 2.x assessmentItem (choiceInteraction, maxChoices 1 for single response,
// correctResponse, modalFeedback as the explanation, <img> and <object> pictures); a content package
// unpacked into a folder, by its imsmanifest.xml, with the sections of its assessmentTest as categories;
// and QTI 1.2 questestinterop as Canvas and Blackboard export it. QTI 3.0 is refused, naming the version.
ImportResult readQti(const QByteArray& bytes, const SourcePictures& files);
