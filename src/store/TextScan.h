#pragma once

#include <QByteArrayView>
#include <QStringView>

// Where text holds its first character at or below `limit`, or equal to `also`, from `from` on;
// text.size() when it holds none. Control characters, markup and entities all sort low, and most
// texts hold none of them: this looks at eight characters at a time where the processor can.
qsizetype findLowCharacter(QStringView text, char16_t limit, char16_t also, qsizetype from = 0);

// The same over bytes (as of UTF-8, where every byte below 0x80 is the character itself), sixteen at
// a time: the bank's texts are checked as SQLite hands them out, without making strings of them.
qsizetype findLowByte(QByteArrayView bytes, uchar limit, uchar also, qsizetype from = 0);

// Whether every byte is below 0x80, sixteen at a time: UTF-8 that is ASCII needs no decoding.
bool isAsciiBytes(QByteArrayView bytes);
