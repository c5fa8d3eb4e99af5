#pragma once

#include "formats/ImportReport.h"
#include "formats/SourcePictures.h"

#include <QByteArray>

// Reads Moodle XML: <quiz> with category pseudo-questions, multichoice (single and multiple response,
// keys from the answers' fractions), truefalse, shortanswer (its usecase, the answers of full credit
// accepted), numerical (the values of full credit with their tolerances; units are not asked for),
// matching (a subquestion without text gives a right text to no left one), the ordering plugin's
// ordering (its answers in their right order), generalfeedback as our explanation; HTML made plain;
// pictures embedded as <file encoding="base64"> and named by "@@PLUGINFILE@@/name", the older
// <image>/<image_base64>, or an <img src> relative to the source's folder. With a receiver, each
// question taken is handed to it as it is read.
ImportResult readMoodleXml(const QByteArray& bytes, const SourcePictures& pictures,
                           const QuestionReceiver& receiver = {});
