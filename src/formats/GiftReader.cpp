#include "formats/GiftReader.h"

#include "formats/CategoryPath.h"
#include "formats/HtmlText.h"
#include "formats/KeyFormats.h"
#include "formats/LinkedPictures.h"
#include "formats/TextDecoding.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

bool isEscaped(QStringView s, qsizetype at)
{
    qsizetype backslashes = 0;
    while (at - backslashes - 1 >= 0 && s[at - backslashes - 1] == u'\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

qsizetype findUnescaped(QStringView s, QChar what, qsizetype from = 0)
{
    for (qsizetype at = s.indexOf(what, from); at >= 0; at = s.indexOf(what, at + 1))
        if (!isEscaped(s, at))
            return at;
    return -1;
}

// Found by its first character, which the search for one character finds fastest.
qsizetype findUnescaped(QStringView s, QStringView what, qsizetype from = 0)
{
    for (qsizetype at = findUnescaped(s, what[0], from); at >= 0; at = findUnescaped(s, what[0], at + 1))
        if (s.sliced(at).startsWith(what))
            return at;
    return -1;
}

// The parts between the unescaped marks.
std::vector<QStringView> splitAtUnescaped(QStringView s, QChar mark)
{
    std::vector<QStringView> parts;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = findUnescaped(s, mark, from);
        parts.push_back(s.mid(from, at < 0 ? -1 : at - from));
        if (at < 0)
            return parts;
        from = at + 1;
    }
}

QString unescaped(QStringView s)
{
    qsizetype i = s.indexOf(u'\\');
    if (i < 0)
        return s.toString();
    QString out(s.size(), Qt::Uninitialized);
    QChar* d = out.data();
    std::memcpy(d, s.data(), size_t(i) * sizeof(QChar));
    d += i;
    for (; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar next = s[i + 1];
            if (next == u'n') {
                *d++ = u'\n';
                ++i;
                continue;
            }
            if (QStringView(u"~=#{}:\\").contains(next)) {
                *d++ = next;
                ++i;
                continue;
            }
        }
        *d++ = s[i];
    }
    out.truncate(d - out.constData());
    return out;
}

// Moodle's text formats: "[html]", "[plain]" and "[markdown]" (kept as written), and its auto-format,
// the one a text without a marker is in, where line breaks are breaks and HTML shows as HTML.
enum class TextFormat { Plain, Html, Moodle };

// A text of the record as this program holds it: escapes resolved, HTML made plain.
QString plainText(QStringView raw, TextFormat format, LinkedMedia* media = nullptr)
{
    QString text = unescaped(raw).trimmed();
    if (format == TextFormat::Plain)
        return text;
    // Text without markup reads the same either way, and most of it has none.
    if (format == TextFormat::Moodle) {
        if (!text.contains(u'<') && !text.contains(u'&'))
            return text;
        text.replace(u'\n', QStringLiteral("<br>"));
    }
    const PlainText plain = htmlToPlain(text);
    return (media ? media->add(plain) : plain.text).trimmed();
}

// The "[html]" (or another format's) prefix the text starts with, taken off; none when it has none.
std::optional<TextFormat> takeFormat(QStringView& s)
{
    static const std::pair<QStringView, TextFormat> Names[] = {{u"html", TextFormat::Html},
                                                               {u"plain", TextFormat::Plain},
                                                               {u"markdown", TextFormat::Plain},
                                                               {u"moodle", TextFormat::Moodle}};
    for (const auto& [name, format] : Names) {
        if (s.size() > name.size() + 1 && s[0] == u'[' && s.mid(1, name.size()) == name && s[name.size() + 1] == u']') {
            s = s.mid(name.size() + 2);
            return format;
        }
    }
    return std::nullopt;
}

// A text of an answer or feedback: in its own format when it names one, else in the question's.
QString partText(QStringView raw, TextFormat questionFormat, LinkedMedia* media)
{
    QStringView s = raw.trimmed();
    const TextFormat format = takeFormat(s).value_or(questionFormat);
    return plainText(s, format, media);
}

// "%50%" at the start of an answer, white space before it allowed; the rest stays in text.
std::optional<double> takeWeight(QStringView& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i == text.size() || text[i] != u'%')
        return std::nullopt;
    const qsizetype number = ++i;
    if (i < text.size() && text[i] == u'-')
        ++i;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < text.size() && text[i].isDigit())
            ++i;
        return i > from;
    };
    if (!digits())
        return std::nullopt;
    if (i + 1 < text.size() && text[i] == u'.' && text[i + 1].isDigit()) {
        ++i;
        digits();
    }
    if (i == text.size() || text[i] != u'%')
        return std::nullopt;
    const double weight = text.mid(number, i - number).toDouble();
    text = text.mid(i + 1);
    return weight;
}

// {T}, {FALSE}, ...: true or false, perhaps with "#" feedback; none for other answers. As in Moodle,
// only the four words in capitals are true or false ("{true}" is a short answer there).
std::optional<bool> trueFalse(QStringView block)
{
    const qsizetype feedback = findUnescaped(block, u'#');
    const QStringView word = (feedback > 0 ? block.left(feedback) : block).trimmed();
    if (word == u"T" || word == u"TRUE")
        return true;
    if (word == u"F" || word == u"FALSE")
        return false;
    return std::nullopt;
}

struct Answer {
    bool right = false; // "=" rather than "~"
    std::optional<double> weight;
    QStringView text;
    QStringView feedback; // after its unescaped "#"
};

// An answer's text and its feedback, cut at the first unescaped "#".
void cutFeedback(QStringView text, Answer& a)
{
    const qsizetype feedback = findUnescaped(text, u'#');
    a.text = feedback < 0 ? text : text.left(feedback);
    if (feedback >= 0)
        a.feedback = text.mid(feedback + 1);
}

// The answers between the braces, each with its feedback.
std::vector<Answer> splitAnswers(QStringView block)
{
    std::vector<Answer> answers;
    answers.reserve(MaxAnswers);
    // Text before the first "=" or "~" is a wrong answer, as Moodle reads it.
    qsizetype start = block.startsWith(u'=') || block.startsWith(u'~') ? -1 : -2;
    for (qsizetype i = 0; i <= block.size(); ++i) {
        const bool marker = i < block.size() && (block[i] == u'=' || block[i] == u'~') && !isEscaped(block, i);
        if (!marker && i < block.size())
            continue;
        if (start == -2 && i > 0) {
            Answer a;
            cutFeedback(block.left(i), a);
            answers.push_back(a);
        } else if (start >= 0) {
            Answer a;
            a.right = block[start] == u'=';
            QStringView text = block.mid(start + 1, i - start - 1);
            a.weight = takeWeight(text);
            cutFeedback(text, a);
            answers.push_back(a);
        }
        start = i;
    }
    return answers;
}

class GiftRecordReader {
public:
    GiftRecordReader(ImportResult& result, const SourcePictures& pictures) : result_(result), pictures_(pictures) {}

    void read(QStringView record, int line, const QStringList& category);

private:
    bool answerBlock(QStringView block, ImportedQuestion& q, TextFormat format, LinkedMedia& media);
    bool shortAnswer(QStringView block, ImportedQuestion& q, TextFormat format);
    bool numerical(QStringView block, ImportedQuestion& q, TextFormat format);
    bool matching(QStringView block, ImportedQuestion& q, TextFormat format, LinkedMedia& media);
    bool ordering(QStringView block, ImportedQuestion& q);
    // Feedback on the answers of a kind that keeps none is left behind, and said so.
    void noteFeedbackLeft(ItemKind kind, const std::vector<Answer>& answers);
    // Names the record as skipped, by its line and the first words of its text.
    void skip(const QString& reason)
    {
        constexpr qsizetype Enough = 400;
        const qsizetype answers = findUnescaped(text_, u'{');
        const QStringView text = answers >= 0 ? text_.left(answers) : text_;
        result_.skip(line_, reason, plainText(text.left(Enough), format_));
    }

    ImportResult& result_;
    const SourcePictures& pictures_;
    QStringList notes_; // remarks on the question, made once it is taken
    int line_ = 0;
    QStringView text_;
    TextFormat format_ = TextFormat::Plain;
};

void GiftRecordReader::read(QStringView record, int line, const QStringList& category)
{
    line_ = line;
    notes_.clear();
    QStringView s = record.trimmed();
    text_ = s;
    format_ = TextFormat::Plain;
    if (s.startsWith(u"::")) {
        const qsizetype end = findUnescaped(s, u"::", 2);
        if (end < 0) {
            skip("the title has no closing \"::\"");
            return;
        }
        s = s.mid(end + 2).trimmed();
    }
    const TextFormat format = takeFormat(s).value_or(TextFormat::Moodle);
    text_ = s;
    format_ = format;
    const qsizetype open = findUnescaped(s, u'{');
    if (open < 0) {
        skip("has no answers in { }: a description is not a question");
        return;
    }
    const qsizetype close = findUnescaped(s, u'}', open + 1);
    if (close < 0) {
        skip("the answers have no closing \"}\"");
        return;
    }
    if (const qsizetype inner = findUnescaped(s, u'{', open + 1); inner >= 0 && inner < close) {
        skip("holds an unescaped \"{\" inside its answers");
        return;
    }
    const QStringView after = s.mid(close + 1).trimmed();
    if (findUnescaped(after, u'{') >= 0) {
        skip(clozeNotTaken());
        return;
    }

    ImportedQuestion q;
    q.line = line;
    q.category = category;
    LinkedMedia media;
    const QStringView before = s.left(open).trimmed();
    // An answer block in the middle of the text is Moodle's "missing word" form.
    q.text = after.isEmpty()
                 ? plainText(before, format, &media)
                 : plainText(before.toString() + QStringLiteral(" _____ ") + after.toString(), format, &media);
    if (!answerBlock(s.mid(open + 1, close - open - 1), q, format, media))
        return;
    // Moodle's GIFT export leaves its pictures behind: the question comes without them, and says so.
    QStringList missing;
    const QString problem = addLinkedPictures(
        media.images, [&](const QString& source) { return linkedPicture(pictures_, source); }, q, &missing);
    if (!problem.isEmpty()) {
        skip(problem);
        return;
    }
    takeWithRemarks(std::move(q), missing, media.unshown, result_, notes_);
}

// "{1:SHORTANSWER:=a}" and the like: Moodle's embedded answers, written into a GIFT file.
bool isEmbeddedAnswer(QStringView block)
{
    qsizetype i = 0;
    while (i < block.size() && block[i].isDigit())
        ++i;
    if (i == block.size() || block[i] != u':')
        return false;
    const qsizetype name = ++i;
    while (i < block.size() && ((block[i] >= u'A' && block[i] <= u'Z') || block[i] == u'_'))
        ++i;
    return i > name && i < block.size() && block[i] == u':';
}

bool GiftRecordReader::answerBlock(QStringView block, ImportedQuestion& q, TextFormat format, LinkedMedia& media)
{
    if (const qsizetype general = findUnescaped(block, u"####"); general >= 0) {
        q.explanation = partText(block.mid(general + 4), format, &media);
        block = block.left(general);
    }
    const QStringView trimmed = block.trimmed();
    // The kind goes by the marks the answers hold, in the order Moodle's importer tries them (the
    // ordering plugin's "{>" first, as a plugin is asked first).
    if (trimmed.isEmpty()) {
        skip("is an essay question (empty answers): there is nothing to grade");
        return false;
    }
    if (isEmbeddedAnswer(trimmed)) {
        skip(clozeNotTaken());
        return false;
    }
    if (const QStringView options = trimmed.mid(1).trimmed();
        trimmed.startsWith(u'>') && !options.isEmpty() && options[0].isDigit())
        return ordering(trimmed.mid(1), q);
    if (trimmed.startsWith(u'#'))
        return numerical(trimmed.mid(1), q, format);
    if (findUnescaped(trimmed, u'~') < 0) {
        if (findUnescaped(trimmed, u'=') >= 0 && findUnescaped(trimmed, u"->") >= 0)
            return matching(trimmed, q, format, media);
        if (const std::optional<bool> isTrue = trueFalse(trimmed)) {
            q.answers = QStringList{"True", "False"};
            q.keys[*isTrue ? 0 : 1] = true;
            // "{TRUE#wrong#right}": the feedback on a wrong choice, then on the right one.
            if (const qsizetype first = findUnescaped(trimmed, u'#'); first >= 0) {
                const QStringView rest = trimmed.mid(first + 1);
                const qsizetype second = findUnescaped(rest, u'#');
                const QString wrong = partText(second < 0 ? rest : rest.left(second), format, &media);
                const QString right = second < 0 ? QString() : partText(rest.mid(second + 1), format, &media);
                q.feedback = *isTrue ? QStringList{right, wrong} : QStringList{wrong, right};
            }
            return true;
        }
        return shortAnswer(trimmed, q, format);
    }
    const std::vector<Answer> answers = splitAnswers(trimmed);
    const bool anyRight = std::any_of(answers.begin(), answers.end(), [](const Answer& a) { return a.right; });
    if (answers.size() > MaxAnswers) {
        skip(tooManyAnswers(qsizetype(answers.size())));
        return false;
    }
    int keys = 0;
    q.answers.reserve(qsizetype(answers.size()));
    for (size_t i = 0; i < answers.size(); ++i) {
        const Answer& a = answers[i];
        q.answers << partText(a.text, format, &media);
        q.feedback << partText(a.feedback, format, &media);
        // With "=" answers those are the keys; without, the answers weighted above nothing are.
        q.keys[i] = anyRight ? a.right : a.weight.value_or(0) > 0;
        keys += q.keys[i] ? 1 : 0;
    }
    q.multiple = anyRight ? keys > 1 : true;
    return true;
}

void GiftRecordReader::noteFeedbackLeft(ItemKind kind, const std::vector<Answer>& answers)
{
    if (std::any_of(answers.begin(), answers.end(), [](const Answer& a) { return !a.feedback.trimmed().isEmpty(); }))
        notes_ << feedbackLeftOut(kind);
}

// Every "=" answer is accepted, and so is text before the first; "%50%" ones give partial credit.
bool GiftRecordReader::shortAnswer(QStringView block, ImportedQuestion& q, TextFormat format)
{
    const std::vector<Answer> answers = splitAnswers(block);
    q.key.kind = ItemKind::ShortAnswer;
    qsizetype partial = 0;
    for (const Answer& a : answers) {
        const double weight = a.weight.value_or(100);
        if (weight >= 100)
            q.key.accepted << partText(a.text, format, nullptr);
        else if (weight > 0)
            ++partial;
    }
    if (q.key.accepted.isEmpty()) {
        skip(noFullCreditAnswer(ItemKind::ShortAnswer));
        return false;
    }
    if (partial > 0)
        notes_ << partialCreditLeftOut(partial);
    noteFeedbackLeft(ItemKind::ShortAnswer, answers);
    return true;
}

// "#3:2", "#1..5", "#=3:2 =%50%4:1#feedback ~wrong feedback": the values of full credit are accepted.
bool GiftRecordReader::numerical(QStringView block, ImportedQuestion& q, TextFormat format)
{
    // What follows an unescaped "~" is the feedback on any other number.
    if (const qsizetype other = findUnescaped(block, u'~'); other >= 0)
        block = block.left(other);
    q.key.kind = ItemKind::Numerical;
    std::vector<Answer> answers;
    for (QStringView text : splitAtUnescaped(block, u'=')) {
        if (text.trimmed().isEmpty())
            continue;
        Answer a;
        a.weight = takeWeight(text);
        cutFeedback(text, a);
        answers.push_back(a);
    }
    if (answers.empty()) {
        skip("is a numerical question without a number");
        return false;
    }
    qsizetype partial = 0;
    for (const Answer& a : answers) {
        const double weight = a.weight.value_or(100);
        if (weight < 100) {
            partial += weight > 0 ? 1 : 0;
            continue;
        }
        QString problem;
        const std::optional<NumericAnswer> value = numericAnswerFromText(plainText(a.text, format), &problem);
        if (!value) {
            skip(problem);
            return false;
        }
        q.key.values.push_back(*value);
    }
    if (q.key.values.empty()) {
        skip(noFullCreditAnswer(ItemKind::Numerical));
        return false;
    }
    if (partial > 0)
        notes_ << partialCreditLeftOut(partial);
    noteFeedbackLeft(ItemKind::Numerical, answers);
    return true;
}

// "=left -> right" pairs; "= -> right" is a right text that matches no left one.
bool GiftRecordReader::matching(QStringView block, ImportedQuestion& q, TextFormat format, LinkedMedia& media)
{
    q.key.kind = ItemKind::Matching;
    for (const QStringView part : splitAtUnescaped(block, u'=')) {
        const QStringView pair = part.trimmed();
        if (pair.isEmpty())
            continue;
        const qsizetype arrow = pair.indexOf(u"->");
        if (arrow < 0) {
            skip(QString("a matching answer has no \"->\": \"%1\"").arg(pair));
            return false;
        }
        const QString left = partText(pair.left(arrow), format, &media);
        const QString right = unescaped(pair.mid(arrow + 2)).trimmed();
        if (left.isEmpty())
            q.key.extraRights << right;
        else
            q.key.pairs.push_back({left, right});
    }
    return true;
}

// The ordering plugin's "{>3 ALL VERTICAL ALL_OR_NOTHING SHOW" and then a line for each text, in the
// right order. How many texts Moodle shows at a time and how it grades them is its own: an item shows
// them all and is right when all stand in order.
bool GiftRecordReader::ordering(QStringView block, ImportedQuestion& q)
{
    // What to show, how to lay it out, how to grade it and whether to show the grading, in words.
    static const QStringList Options =
        QString("ALL EXACT RANDOM REL CONTIGUOUS CONTIG "
                "HORIZONTAL HORI H 1 VERTICAL VERT V 0 "
                "ALL_OR_NOTHING ABSOLUTE_POSITION ABSOLUTE ABS RELATIVE RELATIVE_NEXT_EXCLUDE_LAST "
                "RELATIVE_NEXT_INCLUDE_LAST RELATIVE_ONE_PREVIOUS_AND_NEXT RELATIVE_ALL_PREVIOUS_AND_NEXT "
                "RELATIVE_TO_CORRECT LONGEST_ORDERED_SUBSET LONGEST_CONTIGUOUS_SUBSET "
                "SHOW TRUE YES HIDE FALSE NO")
            .split(' ');
    q.key.kind = ItemKind::Ordering;
    const qsizetype lineEnd = block.indexOf(u'\n');
    QStringView first = block.left(lineEnd).trimmed();
    qsizetype digits = 0;
    while (digits < first.size() && first[digits].isDigit())
        ++digits;
    first = first.mid(digits).trimmed();
    // The option words, then perhaps the first text on the same line.
    while (!first.isEmpty()) {
        qsizetype word = 0;
        while (word < first.size() && !first[word].isSpace())
            ++word;
        if (!Options.contains(first.left(word).toString()))
            break;
        first = first.mid(word).trimmed();
    }
    if (!first.isEmpty())
        q.key.order << first.toString();
    if (lineEnd >= 0)
        for (const QStringView line : block.mid(lineEnd + 1).split(u'\n'))
            if (!line.trimmed().isEmpty())
                q.key.order << line.trimmed().toString();
    return true;
}

// What a line is to the records once the white space around it is left out.
enum class LineKind { Blank, Comment, Category, Text };

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// The source's lines, read from its bytes: every character GIFT gives a meaning is ASCII, and in
// UTF-8 and Windows-1252 an ASCII byte is always that character, so only a record's own bytes are
// ever decoded, one record at a time.
class GiftLines {
public:
    GiftLines(QByteArrayView bytes, bool utf8) : bytes_(bytes), utf8_(utf8), crs_(bytes.contains('\r')) {}

    // The next line, without its line end ("\n", "\r\n" or "\r"); false at the end.
    bool next(QByteArrayView& line)
    {
        if (at_ > bytes_.size() || (at_ == bytes_.size() && number_ > 0))
            return false;
        const char* start = bytes_.data() + at_;
        const qsizetype left = bytes_.size() - at_;
        qsizetype length = left;
        if (!crs_) {
            if (const void* end = std::memchr(start, '\n', size_t(left)))
                length = static_cast<const char*>(end) - start;
        } else {
            for (qsizetype i = 0; i < left; ++i)
                if (start[i] == '\n' || start[i] == '\r') {
                    length = i;
                    break;
                }
        }
        line = QByteArrayView(start, length);
        at_ += length;
        if (at_ < bytes_.size())
            at_ += bytes_[at_] == '\r' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '\n' ? 2 : 1;
        else
            ++at_; // past the end: the last line is read
        ++number_;
        return true;
    }

    int number() const { return number_; }

    QString decoded(QByteArrayView bytes) const
    {
        return utf8_ ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
    }

    // As the line's text would tell: only a line whose first character past ASCII white space is
    // not ASCII is decoded, for white space of another kind.
    LineKind kind(QByteArrayView line) const
    {
        qsizetype i = 0;
        while (i < line.size() && isAsciiSpace(line[i]))
            ++i;
        if (i < line.size() && uchar(line[i]) >= 0x80)
            return kindOf(decoded(line).trimmed());
        return kindOf(line.sliced(i));
    }

private:
    template <typename Text>
    static LineKind kindOf(const Text& text)
    {
        if (text.isEmpty())
            return LineKind::Blank;
        if (text.startsWith("//"))
            return LineKind::Comment;
        if (text.startsWith("$CATEGORY:"))
            return LineKind::Category;
        return LineKind::Text;
    }

    QByteArrayView bytes_;
    bool utf8_;
    bool crs_;
    qsizetype at_ = 0;
    int number_ = 0;
};

} // namespace

ImportResult readGift(const QByteArray& bytes, const SourcePictures& pictures, const QuestionReceiver& receiver)
{
    ImportResult result;
    result.receiver = receiver;
    QByteArray recoded;
    QByteArrayView text = bytes;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // Not ASCII-compatible: read whole, as UTF-8 again (a rare file).
        const DecodedText decoded = decodeText(bytes);
        recoded = decoded.text.toUtf8();
        text = recoded;
        result.encoding = decoded.encoding;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = text.sliced(3);
        result.encoding = "UTF-8";
    } else {
        result.encoding = bytes.isValidUtf8() ? "UTF-8" : "Windows-1252";
    }
    GiftLines lines(text, result.encoding != "Windows-1252");

    GiftRecordReader reader(result, pictures);
    QStringList category;
    // A file may name a category many times over: each line is made a path once.
    QHash<QByteArrayView, QStringList> paths;
    QByteArray record;
    int recordLine = 0;
    const auto finish = [&] {
        if (recordLine > 0)
            reader.read(lines.decoded(record), recordLine, category);
        record.resize(0);
        recordLine = 0;
    };
    QByteArrayView line;
    while (lines.next(line)) {
        const LineKind kind = lines.kind(line);
        if (kind == LineKind::Comment)
            continue;
        if (kind == LineKind::Blank) {
            finish();
            continue;
        }
        if (recordLine == 0 && kind == LineKind::Category) {
            auto known = paths.constFind(line);
            if (known == paths.cend())
                known = paths.insert(line, categoryPath(lines.decoded(line).trimmed().mid(10)));
            category = *known;
            continue;
        }
        if (recordLine == 0)
            recordLine = lines.number();
        record.append(line).append('\n');
    }
    finish();
    return result;
}
