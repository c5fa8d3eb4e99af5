/*
 * Turns a text file's bytes into text: decodeText goes by a byte-order mark, then by UTF-8
 * validity, then falls back to Windows-1252 through its own table. recodedAsUtf8 instead decodes
 * in an encoding the user names and hands back UTF-8, failing loudly where the bytes do not fit
 * it.
 */
#include "formats/TextDecoding.h"

#include "store/Error.h"

#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five holes there read as themselves.
const char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    // Each byte gives exactly one UTF-16 unit, so the string is sized to the byte count and filled
    // in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* d = text.data();
    for (const char c : bytes) {
        const uchar u = uchar(c);
        *d++ = (u >= 0x80 && u < 0xA0) ? QChar(Cp1252High[u - 0x80]) : QChar(u);
    }
    return text;
}

QString normalisedLineEnds(QString text)
{
    // CRLF is replaced before lone CR; the other order would turn each CRLF into two line ends.
    // Text without CR comes back untouched.
    if (text.contains('\r')) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace('\r', '\n');
    }
    return text;
}

DecodedText decodeText(const QByteArray& bytes)
{
    // The mark is passed over, not cut off: a copy of a large file would double its room.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {QString::fromUtf8(QByteArrayView(bytes).sliced(3)), "UTF-8"};
    // A file without a mark is never read as UTF-16.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
        return {text, little ? "UTF-16 LE" : "UTF-16 BE"};
    }
    // Bytes that are not valid UTF-8 are read as Windows-1252, which takes every byte, so
    // decodeText does not fail.
    if (bytes.isValidUtf8())
        return {QString::fromUtf8(bytes), "UTF-8"};
    return {fromWindows1252(bytes), "Windows-1252"};
}

const QStringList& offeredEncodings()
{
    // Built on the first call; every call returns the same list.
    static const QStringList encodings{
        "UTF-8", "Windows-1252", "ISO-8859-1", "ISO-8859-2", "ISO-8859-15", "Windows-1250", "Windows-1251", "KOI8-R",
        "GBK",   "GB18030",      "Big5",       "Shift_JIS",  "EUC-JP",      "EUC-KR",       "UTF-16LE",     "UTF-16BE"};
    return encodings;
}

QByteArray recodedAsUtf8(const QByteArray& bytes, const QString& encoding)
{
    // A name the decoder cannot resolve gives an invalid decoder and the error below, before any
    // byte is read.
    QStringDecoder decoder(encoding.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        throw VeldraError(QString("The encoding \"%1\" is not one this program knows.").arg(encoding));
    // The mark of UTF-8 or UTF-16 is no text: a reader would take it for a character.
    QByteArrayView text = bytes;
    const QString name = encoding.toUpper();
    if (name == "UTF-8" && text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    else if (name.startsWith("UTF-16") && (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")))
        text = text.sliced(2);
    const QString decoded = decoder.decode(text);
    if (decoder.hasError()) {
        // The position is that of the first replacement character in the decoded text, counted in
        // characters from 1.
        const qsizetype bad = decoded.indexOf(QChar::ReplacementCharacter);
        throw VeldraError(
            QString("The file is not text in %1%2.")
                .arg(encoding, bad < 0 ? QString() : QString(": character %1 cannot be read").arg(bad + 1)));
    }
    return decoded.toUtf8();
}
