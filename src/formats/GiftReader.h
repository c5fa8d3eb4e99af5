#pragma once

#include "formats/ImportReport.h"
#include "formats/SourcePictures.h"

// Reads Moodle's GIFT format: records separated by blank lines, "//" comment lines, "$CATEGORY:",
// "::title::", the [html]/[plain]/[markdown] prefixes, the backslash escapes, "=" and "~" answers with
// "%50%" weights and "#" feedback, "####" general feedback (our explanation), {T}/{F}, short answers
// {=a =b}, numerical {#3:2} {#1..5} {#=3:2 =%50%4:1}, matching {=a -> 1 =b -> 2} and the ordering
// plugin's {>3 ... then a line for each text}; of the answers weighed, those of full credit. The bytes
// are in one of the encodings decodeText reads, with any line ends. With a receiver, each question
// taken is handed to it as it is read.
ImportResult readGift(const QByteArray& bytes, const SourcePictures& pictures, const QuestionReceiver& receiver = {});
