#pragma once

#include <QString>

// A text as a screen reader is to get it, whole: on its way there a NUL ends the text, and other
// control characters are dropped or garble it, so each is given as its visible symbol (U+2400 for
// NUL, U+241B for escape, U+2421 for delete). Tabs and line breaks stay as they are.
QString accessibleText(const QString& text);
