#pragma once

#include <QStringView>

// Where text holds its first character at or below `limit`, or equal to `also`, from `from` on;
// text.size() when it holds none. Control characters, markup and entities all sort low, and most
// texts hold none of them: this looks at eight characters at a time where the processor can.
qsizetype findLowCharacter(QStringView text, char16_t limit, char16_t also, qsizetype from = 0);
