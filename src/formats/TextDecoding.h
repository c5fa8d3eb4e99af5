#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// A text file's bytes as text, and the encoding they were read in.
struct DecodedText {
    QString text;
    QString encoding;
};

// UTF-8 with or without its byte-order mark, UTF-16 with one, and Windows-1252 when the bytes are not
// UTF-8 (a spreadsheet saved on Windows). The mark is dropped; line ends are left as they are.
DecodedText decodeText(const QByteArray& bytes);

QString fromWindows1252(QByteArrayView bytes);

// The encodings a user may name for a text file whose bytes are not UTF-8, the common ones first.
const QStringList& offeredEncodings();
// A text file's bytes read in the encoding the user named, as UTF-8, so that every reader takes them
// as it takes UTF-8. Throws VeldraError naming the encoding when it is unknown or the bytes are not
// text in it (with the first place that is not).
QByteArray recodedAsUtf8(const QByteArray& bytes, const QString& encoding);

// CRLF and CR alone as "\n".
QString normalisedLineEnds(QString text);
