#include "formats/QuestionFormat.h"

#include "formats/AikenReader.h"
#include "formats/CsvCells.h"
#include "formats/CsvReader.h"
#include "formats/GiftReader.h"
#include "formats/MoodleXmlReader.h"
#include "formats/QtiReader.h"
#include "formats/TextDecoding.h"
#include "formats/XmlMarkup.h"
#include "formats/ZipArchive.h"

#include <QBuffer>
#include <QImageReader>
#include <QLocale>
#include <QRegularExpression>

namespace {

struct FormatNames {
    QuestionFormat format;
    const char* name;
    const char* option;
};

const FormatNames Names[] = {{QuestionFormat::Gift, "GIFT", "gift"},
                             {QuestionFormat::Aiken, "Aiken", "aiken"},
                             {QuestionFormat::Csv, "CSV", "csv"},
                             {QuestionFormat::MoodleXml, "Moodle XML", "moodlexml"},
                             {QuestionFormat::Qti, "QTI", "qti"}};

bool hasCsvHeader(const QString& text)
{
    const QString firstLine = text.left(text.indexOf('\n')).trimmed();
    const QStringList cells = firstLine.split(QChar(sniffCsvSeparator(firstLine.toUtf8())));
    QStringList names;
    for (const QString& c : cells)
        names << c.trimmed().remove('"').toLower();
    // The profile's names (a sheet of other kinds than choice questions needs no "correct"), or those of
    // the common Moodle CSV question plugins.
    return (names.contains("question") || names.contains("questiontext")) &&
           (names.contains("correct") || names.contains("type") || names.contains("answer 1") ||
            names.contains("answer"));
}

// A first line of three cells or more, and a line after it.
bool looksLikeSheet(const QString& text)
{
    const qsizetype end = text.indexOf('\n');
    if (end < 0)
        return false;
    const QString firstLine = text.left(end);
    return firstLine.count(QChar(sniffCsvSeparator(firstLine.toUtf8()))) >= 2;
}

// The questions a reader kept, handed on to the receiver one by one as the reader would have.
ImportResult handedOn(ImportResult read, const QuestionReceiver& receiver)
{
    ImportResult result;
    result.encoding = read.encoding;
    result.sheetHeader = std::move(read.sheetHeader);
    result.skipped = std::move(read.skipped);
    result.remarks = std::move(read.remarks);
    result.receiver = receiver;
    for (ImportedQuestion& q : read.questions)
        result.take(std::move(q));
    sortByLine(result.skipped);
    return result;
}

// Whether the bytes hold an answer block "{...}" anywhere, for a file whose first megabyte holds none
// (a long header of comments or text): a search of the bytes, as braces are the same in every
// encoding of text but UTF-16.
bool hasGiftBlock(QByteArrayView bytes)
{
    for (qsizetype open = bytes.indexOf('{'); open >= 0; open = bytes.indexOf('{', open + 1)) {
        const qsizetype close = bytes.indexOf('}', open + 1);
        if (close < 0)
            return false;
        const qsizetype nextOpen = bytes.indexOf('{', open + 1);
        if (nextOpen < 0 || nextOpen > close)
            return true;
    }
    return false;
}

// The name of the document's first element, read through the scanner every XML reader uses, so that
// what it refuses (a DOCTYPE above all) is refused here with the same words. Only as much of the file
// is read as holds that element.
std::optional<QByteArray> firstElementName(const QByteArray& bytes, QString* why)
{
    for (qsizetype length = qsizetype(1) << 16;; length *= 4) {
        const bool whole = length >= bytes.size();
        QString problem;
        const std::optional<QByteArray> utf8 = xmlAsUtf8(whole ? bytes : bytes.left(length), &problem);
        if (utf8) {
            XmlScanner scanner(*utf8);
            if (scanner.next() == XmlScanner::StartElement)
                return scanner.name().toByteArray();
            problem = scanner.errorString();
        }
        if (whole) {
            *why = "XML that cannot be read: " + problem;
            return std::nullopt;
        }
    }
}

} // namespace

QString formatName(QuestionFormat format)
{
    for (const FormatNames& n : Names)
        if (n.format == format)
            return n.name;
    return QString();
}

QString formatOption(QuestionFormat format)
{
    for (const FormatNames& n : Names)
        if (n.format == format)
            return n.option;
    return QString();
}

std::optional<QuestionFormat> formatForOption(const QString& option)
{
    for (const FormatNames& n : Names)
        if (option.compare(n.option, Qt::CaseInsensitive) == 0)
            return n.format;
    return std::nullopt;
}

QStringList formatOptions()
{
    QStringList options;
    for (const FormatNames& n : Names)
        options << n.option;
    return options;
}

QString questionFileSizeProblem(qint64 bytes)
{
    if (bytes <= MaxQuestionFileBytes)
        return QString();
    return QString("it is %1 MB, over the %2 MB a question file may have")
        .arg(QLocale::c().toString(double(bytes) / (1 << 20), 'f', 1))
        .arg(MaxQuestionFileBytes >> 20);
}

std::optional<QuestionFormat> detectFormat(const QByteArray& bytes, QString* why)
{
    if (looksLikeZip(bytes)) {
        // Only the central directory is read here; the entries are inflated when the package is.
        const ZipArchive archive(bytes);
        if (!archive.problem().isEmpty())
            *why = "a zip archive that is refused: " + archive.problem();
        else if (!archive.contains(ManifestName))
            *why = "a zip archive without an imsmanifest.xml at its root, so no QTI content package";
        else
            return QuestionFormat::Qti;
        return std::nullopt;
    }
    // Text has no zero bytes but in UTF-16, which shows by its mark (or, in XML, beside its first '<').
    const QByteArrayView head = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 4096));
    const bool utf16 = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") ||
                       head.startsWith(QByteArrayView("<\0", 2)) || head.startsWith(QByteArrayView("\0<", 2));
    if (!utf16 && head.contains('\0')) {
        QBuffer buffer;
        buffer.setData(bytes.left(4096));
        const QByteArray picture = QImageReader(&buffer).format();
        *why = picture.isEmpty() ? QString("binary data, not text")
                                 : QString("a %1 picture, not text").arg(QString::fromLatin1(picture).toUpper());
        return std::nullopt;
    }
    const QString text = normalisedLineEnds(decodeText(bytes.left(1 << 20)).text);
    const QString start = text.trimmed();
    if (start.startsWith('<')) {
        const std::optional<QByteArray> root = firstElementName(bytes, why);
        if (!root)
            return std::nullopt;
        if (*root == "quiz")
            return QuestionFormat::MoodleXml;
        // QTI 1.2, a 2.x item or package manifest, and 3.0 (which the reader refuses by its version).
        const QByteArrayView name = localName(*root);
        if (name == "questestinterop" || name == "assessmentItem" || name == "manifest" || name.startsWith("qti-"))
            return QuestionFormat::Qti;
        *why = QString("XML holding <%1>, which is no question format this program reads").arg(xmlText(*root));
        return std::nullopt;
    }
    if (hasCsvHeader(start))
        return QuestionFormat::Csv;
    // Any answer line counts, "ANSWER: A, C" too: a file of questions the reader then skips one by one
    // is still reported question by question.
    static const QRegularExpression answerLine(R"(^\s*ANSWER\s*:)", QRegularExpression::MultilineOption |
                                                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression giftBlock(R"(\{[^{}]*\})");
    // Most GIFT files have no "ANSWER" at all, and then one answer block tells them; counting the
    // blocks of a whole megabyte is only needed to weigh them against Aiken's lines.
    const qsizetype answers = text.contains(QLatin1String("answer"), Qt::CaseInsensitive) ? text.count(answerLine) : 0;
    if (answers > 0 && answers >= text.count(giftBlock))
        return QuestionFormat::Aiken;
    if (text.contains(giftBlock) || (bytes.size() > (1 << 20) && hasGiftBlock(bytes)))
        return QuestionFormat::Gift;
    if (looksLikeSheet(start))
        return QuestionFormat::Csv;
    *why = "text in none of the question formats: no GIFT answers in { }, no Aiken \"ANSWER:\" lines, no CSV "
           "header with \"question\" and \"correct\"";
    return std::nullopt;
}

ImportResult readQuestions(const QByteArray& bytes, QuestionFormat format, const SourcePictures& pictures,
                           const QuestionReceiver& receiver, const ReadingChoices& choices)
{
    ImportResult result;
    if (format == QuestionFormat::Gift) {
        result = readGift(bytes, pictures, receiver);
    } else if (format == QuestionFormat::MoodleXml) {
        result = readMoodleXml(bytes, pictures, receiver);
    } else if (format == QuestionFormat::Qti) {
        result = readQti(bytes, pictures);
    } else if (format == QuestionFormat::Csv) {
        result = readCsv(bytes, pictures, receiver, choices.csvColumns);
    } else {
        const DecodedText decoded = decodeText(bytes);
        result = readAiken(normalisedLineEnds(decoded.text));
        result.encoding = decoded.encoding;
    }
    if (receiver && !result.receiver)
        result = handedOn(std::move(result), receiver);
    result.format = formatName(format);
    if (!choices.encoding.isEmpty())
        result.encoding = choices.encoding;
    return result;
}
