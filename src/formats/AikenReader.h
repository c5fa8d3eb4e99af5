#pragma once

#include "formats/ImportReport.h"

// Reads the Aiken format: the question on one line or more, the options "A." or "A)" each on a line,
// then "ANSWER: X". Single response only. The text is decoded already, its line ends "\n".
ImportResult readAiken(const QString& text);
