#pragma once

#include <QString>

// A caption as plain text, as a screen reader should read it: the "&" before each Alt letter dropped
// and "&&" read as one "&".
QString withoutMnemonics(const QString& caption);

// How many Alt letters a caption marks ("&Take All &Questions" marks two).
int mnemonicCount(const QString& caption);
