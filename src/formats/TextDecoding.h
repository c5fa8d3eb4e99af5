#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A text file's bytes as text, and the encoding they were read in.
struct DecodedText {
    QString text;
    QString encoding;
};

// UTF-8 with or without its byte-order mark, UTF-16 with one, and Windows-1252 when the bytes are not
// UTF-8 (a spreadsheet saved on Windows). The mark is dropped; line ends are left as they are.
DecodedText decodeText(const QByteArray& bytes);

QString fromWindows1252(QByteArrayView bytes);

// CRLF and CR alone as "\n".
QString normalisedLineEnds(QString text);
