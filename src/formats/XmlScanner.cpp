/*
 * A pull scanner over a UTF-8 byte view. next() returns one token at a time: a start, an end,
 * text, the end of the document, or a fault. It keeps the names of open elements on a stack, so
 * end tags are matched and nesting is capped. Names, attribute values and text are views into the
 * source when they need no change, and views into textBuffer_ or attributeBuffer_ once entities or
 * line ends were decoded, so each holds only until the next call. A fault is sticky, and line
 * numbers are counted lazily up to the current token. xmlAsUtf8 and utf8String convert whole
 * documents and strings.
 */
#include "formats/XmlScanner.h"

#include "store/TextScan.h"

#include <QStringDecoder>
#include <QtAlgorithms>

#include <algorithm>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What each byte can be in a name: 1 its start or any part, 2 a part after the start.
struct NameBytes {
    uchar kind[256] = {};
    constexpr NameBytes()
    {
        for (int c = 0; c < 256; ++c) {
            // Every byte from 0x80 up counts as a name start, so any UTF-8 lead or continuation
            // byte passes without the character being decoded.
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80)
                kind[c] = 1;
            else if ((c >= '0' && c <= '9') || c == '-' || c == '.')
                kind[c] = 2;
        }
    }
};
// Built at compile time, so each name test is one table read.
constexpr NameBytes Names;

bool isNameStart(uchar c)
{
    return Names.kind[c] == 1;
}

bool isNameChar(uchar c)
{
    return Names.kind[c] != 0;
}

// Where the text at p ends (its next '<', or the end), and whether it holds an entity or a carriage
// return to decode: one pass, sixteen bytes at a time where the processor has the instructions.
const char* endOfText(const char* p, const char* end, bool& plain)
{
#ifdef __SSE2__
    // plain comes in from the caller and can only turn false here, never back to true.
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const uint ends = uint(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lt)));
        const uint special =
            uint(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, amp), _mm_cmpeq_epi8(bytes, cr))));
        if (ends) {
            // first is the lane of the earliest '<' in the block, and only '&' or '\r' before it
            // counts against plain: a '<' in lane 5 masks special with 0x1F.
            const uint first = qCountTrailingZeroBits(ends);
            plain = plain && (special & ((1u << first) - 1)) == 0;
            return p + first;
        }
        plain = plain && special == 0;
    }
#endif
    // The tail under sixteen bytes, or all the text without SSE2, goes byte by byte.
    for (; p < end && *p != '<'; ++p)
        plain = plain && *p != '&' && *p != '\r';
    return p;
}

// Whether the text [from, to) is white space only; end is the end of the bytes.
bool isBlank(const char* from, const char* to, const char* end)
{
#ifdef __SSE2__
    // Mostly the few bytes of layout between two tags: one load, where it stays inside the bytes.
    if (to - from <= 16 && end - from >= 16) {
        // The load may read past to, but end - from >= 16 keeps it inside the bytes, and the mask
        // below keeps only the text's lanes.
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i spaces = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
        // Five bytes of text give the mask 0x1F, and sixteen give 0xFFFF, since 1u << 16 still
        // fits. Empty text gives 0 and counts as blank.
        const uint text = (1u << (to - from)) - 1;
        return (uint(_mm_movemask_epi8(spaces)) & text) == text;
    }
#endif
    return std::all_of(from, to, isSpace);
}

// The line ends in [from, to): sixteen bytes at a time where the processor has the instructions.
qsizetype countNewlines(const char* from, const char* to)
{
    qsizetype count = 0;
#ifdef __SSE2__
    const __m128i newline = _mm_set1_epi8('\n');
    while (to - from >= 16) {
        // Each byte lane counts up to 255 matches before the lanes are added up.
        const qsizetype blocks = std::min<qsizetype>((to - from) / 16, 255);
        __m128i lanes = _mm_setzero_si128();
        for (qsizetype i = 0; i < blocks; ++i, from += 16)
            lanes =
                _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), newline));
        // Summing absolute differences against zero adds each half's eight lanes into a 16-bit
        // total in that half. The upper half's total is read as 16-bit element 4.
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    return count + std::count(from, to, '\n');
}

// In an attribute's value: an entity, or white space that XML turns into a space.
bool needsDecoding(char c)
{
    return c == '&' || c == '\t' || c == '\n' || c == '\r';
}

// What a byte in an attribute's value asks for: 1 a fault ('<'), 2 decoding.
struct ValueBytes {
    uchar kind[256] = {};
    constexpr ValueBytes()
    {
        kind[uchar('<')] = 1;
        for (const char c : {'&', '\t', '\n', '\r'})
            kind[uchar(c)] = 2;
    }
};
constexpr ValueBytes Values;

const char* skipSpace(const char* p, const char* end)
{
    while (p < end && isSpace(*p))
        ++p;
    return p;
}

QString asText(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

// The characters XML allows in a document, as a character reference may name them.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Its only caller passes code points that isXmlChar accepted. For example, 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The code point of "#65" or "#x41"; 0 when it is no number.
char32_t characterReference(QByteArrayView reference)
{
    // reference still starts with '#', so the digits begin after "#" or "#x". An uppercase "#X41"
    // is read as decimal and returns 0 at the 'X'.
    const bool hex = reference.size() > 1 && reference[1] == 'x';
    const QByteArrayView digits = reference.sliced(hex ? 2 : 1);
    if (digits.isEmpty())
        return 0;
    char32_t code = 0;
    for (const char d : digits) {
        int value = -1;
        if (d >= '0' && d <= '9')
            value = d - '0';
        else if (hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f')
            value = (d | 0x20) - 'a' + 10;
        if (value < 0)
            return 0;
        code = code * (hex ? 16 : 10) + char32_t(value);
        // Checking after each digit stops a long run of digits from overflowing. Anything past
        // 0x10FFFF returns 0, and isXmlChar then rejects it, as it rejects "&#0;".
        if (code > 0x10FFFF)
            return 0;
    }
    return code;
}

// No question file nests this deep; those reading a record's elements may walk them recursively.
constexpr size_t MaxDepth = 64;

// Longer than any entity or character reference XML allows, leading zeros aside.
constexpr qsizetype MaxEntity = 32;

} // namespace

// A leading UTF-8 byte order mark is skipped before the first token.
XmlScanner::XmlScanner(QByteArrayView utf8)
    : begin_(utf8.data()), end_(utf8.data() + utf8.size()), pos_(begin_), tokenStart_(begin_), counted_(begin_)
{
    if (utf8.startsWith("\xEF\xBB\xBF"))
        pos_ += 3;
}

// tokenStart_ only moves forward to the fault, so lineNumber() reports the line of the fault, or
// of the token's start when the fault is given at an earlier point.
XmlScanner::Token XmlScanner::fail(const char* at, const QString& why)
{
    tokenStart_ = std::max(at, tokenStart_);
    error_ = why;
    return token_ = Invalid;
}

XmlScanner::Token XmlScanner::next()
{
    // Invalid and EndOfDocument are final: later calls repeat them without reading.
    if (token_ == Invalid || token_ == EndOfDocument)
        return token_;
    // A self-closing "<a/>" gave its StartElement without being pushed on open_. Its EndElement
    // comes here, with name_ still naming it.
    if (closeEmpty_) {
        closeEmpty_ = false;
        return token_ = EndElement;
    }
    while (true) {
        tokenStart_ = pos_;
        // The document ends as soon as the root closes, and the bytes after it are not examined.
        if (rootSeen_ && open_.empty())
            return token_ = EndOfDocument;
        if (pos_ == end_)
            return fail(pos_, rootSeen_ ? QString("the file ends inside <%1>").arg(asText(open_.back()))
                                        : QString("the file holds no element"));
        if (*pos_ == '<') {
            // markup() returns EndOfDocument for a comment or a processing instruction, and the
            // loop then moves on to the next token.
            const Token t = markup();
            if (t != EndOfDocument)
                return token_ = t;
            continue;
        }
        bool plain = true;
        const char* textEnd = endOfText(pos_, end_, plain);
        // Outside any element, only white space may stand between markup.
        if (open_.empty()) {
            const char* p = skipSpace(pos_, textEnd);
            if (p != textEnd)
                return fail(p, "text outside the document's element");
            pos_ = textEnd;
            continue;
        }
        // When skipBlankText_ is set, layout between tags gives no token. A CDATA section is not
        // subject to this and is reported even when it is blank.
        if (skipBlankText_ && isBlank(pos_, textEnd, end_)) {
            pos_ = textEnd;
            continue;
        }
        return token_ = characters(textEnd, plain);
    }
}

// EndOfDocument here means markup that gives no token (a comment, a processing instruction).
XmlScanner::Token XmlScanner::markup()
{
    const std::string_view rest(pos_, size_t(end_ - pos_));
    if (rest.size() > 1 && rest[1] == '/')
        return endTag();
    if (rest.size() > 1 && rest[1] == '?')
        return skipPast("?>", "a processing instruction") ? EndOfDocument : Invalid;
    // What is left to tell apart all starts with "<!".
    if (rest.size() > 1 && rest[1] != '!')
        return startTag();
    if (rest.substr(0, 4) == "<!--")
        return skipPast("-->", "a comment") ? EndOfDocument : Invalid;
    if (rest.substr(0, 9) == "<![CDATA[") {
        if (open_.empty())
            return fail(pos_, "a CDATA section outside the document's element");
        // Searching from 9 finds the close of an empty "<![CDATA[]]>" at once, which gives an
        // empty Characters token.
        const size_t close = rest.find("]]>", 9);
        if (close == std::string_view::npos)
            return fail(pos_, "a CDATA section is not closed");
        const char* from = pos_ + 9;
        const char* to = pos_ + close;
        pos_ = to + 3;
        // Without '\r' the section is a view of the source. Otherwise "\r\n" and a lone "\r" each
        // become "\n".
        if (!std::memchr(from, '\r', size_t(to - from))) {
            text_ = QByteArrayView(from, to - from);
            return Characters;
        }
        textBuffer_.clear();
        for (const char* p = from; p < to; ++p) {
            if (*p != '\r')
                textBuffer_ += *p;
            else if (p + 1 == to || p[1] != '\n')
                textBuffer_ += '\n';
        }
        text_ = QByteArrayView(textBuffer_.data(), qsizetype(textBuffer_.size()));
        return Characters;
    }
    if (rest.substr(0, 9) == "<!DOCTYPE")
        return fail(pos_, "a DOCTYPE, which this program does not read (the entities it may declare are not expanded)");
    if (rest.substr(0, 2) == "<!")
        return fail(pos_, "\"<!\" opens no comment or CDATA section");
    // Reached only when '<' is the last byte, which startTag reports as opening no tag.
    return startTag();
}

bool XmlScanner::skipPast(std::string_view terminator, const char* what)
{
    const std::string_view rest(pos_, size_t(end_ - pos_));
    // The search starts past the two-byte opener "<?" or "<!".
    const size_t at = rest.find(terminator, 2);
    if (at == std::string_view::npos) {
        fail(pos_, QString("%1 is not closed").arg(what));
        return false;
    }
    pos_ += at + terminator.size();
    return true;
}

const char* XmlScanner::nameEnd(const char* from) const
{
    // Returns from itself when no name starts there, which callers take as a missing name.
    if (from == end_ || !isNameStart(uchar(*from)))
        return from;
    const char* p = from + 1;
    while (p < end_ && isNameChar(uchar(*p)))
        ++p;
    return p;
}

XmlScanner::Token XmlScanner::startTag()
{
    const char* nameFrom = pos_ + 1;
    const char* nameTo = nameEnd(nameFrom);
    if (nameTo == nameFrom)
        return fail(pos_, "a \"<\" that opens no tag (text writes it as &lt;)");
    // Checked before the attributes are read, so even a self-closing tag at this depth is refused.
    if (open_.size() >= MaxDepth)
        return fail(pos_, QString("elements are nested more than %1 deep").arg(MaxDepth));
    name_ = QByteArrayView(nameFrom, nameTo - nameFrom);
    pos_ = nameTo;
    if (!readAttributes())
        return Invalid;
    rootSeen_ = true;
    // A self-closing tag is not pushed, because next() reports its end from closeEmpty_.
    if (!closeEmpty_)
        open_.push_back(name_);
    return StartElement;
}

bool XmlScanner::readAttributes()
{
    attributes_.clear();
    const auto element = [this] { return asText(name_); };
    qsizetype toDecode = 0;
    while (true) {
        const char* p = skipSpace(pos_, end_);
        // An attribute must follow white space, so "<a b='1'c='2'>" fails at c.
        const bool spaced = p != pos_;
        if (p == end_) {
            fail(tokenStart_, QString("the tag <%1 is not closed").arg(element()));
            return false;
        }
        if (*p == '>' || (*p == '/' && p + 1 < end_ && p[1] == '>')) {
            closeEmpty_ = *p == '/';
            pos_ = p + (closeEmpty_ ? 2 : 1);
            break;
        }
        const char* nameTo = nameEnd(p);
        if (nameTo == p || !spaced) {
            fail(p, QString("the tag <%1> holds \"%2\" where an attribute or its end belongs")
                        .arg(element(), asText(QByteArrayView(p, std::min<qsizetype>(end_ - p, 10)))));
            return false;
        }
        const QByteArrayView name(p, nameTo - p);
        p = skipSpace(nameTo, end_);
        if (p == end_ || *p != '=') {
            fail(p, QString("the attribute %1 of <%2> has no value").arg(asText(name), element()));
            return false;
        }
        p = skipSpace(p + 1, end_);
        if (p == end_ || (*p != '"' && *p != '\'')) {
            fail(p, QString("the value of the attribute %1 of <%2> is not in quotes").arg(asText(name), element()));
            return false;
        }
        const char* from = p + 1;
        // The value runs to the next quote of the same kind, so a value in double quotes may hold
        // single quotes.
        const void* quote = std::memchr(from, *p, size_t(end_ - from));
        if (!quote) {
            fail(tokenStart_, QString("the tag <%1 is not closed").arg(element()));
            return false;
        }
        const char* to = static_cast<const char*>(quote);
        // A name repeated in one tag is a fault. The check is linear in the number of attributes
        // read so far.
        for (const Attribute& a : attributes_) {
            if (sameName(a.name, name)) {
                fail(p, QString("the attribute %1 appears twice in <%2>").arg(asText(name), element()));
                return false;
            }
        }
        // seen ORs the kinds of all bytes, so one pass tells whether a '<' is present (bit 1) and
        // whether decoding is needed (bit 2).
        uchar seen = 0;
        for (const char* c = from; c < to; ++c)
            seen |= Values.kind[uchar(*c)];
        if (seen & 1) {
            const char* c = static_cast<const char*>(std::memchr(from, '<', size_t(to - from)));
            fail(c, QString("a \"<\" in the value of the attribute %1 of <%2>").arg(asText(name), element()));
            return false;
        }
        // The raw lengths of the values to decode bound their decoded size.
        if (seen & 2)
            toDecode += to - from;
        // Set in place: a copy of a pair built on the stack waits on the stores that built it.
        Attribute& attribute = attributes_.emplace_back();
        attribute.name = name;
        attribute.value = QByteArrayView(from, to - from);
        pos_ = to + 1;
    }
    if (toDecode == 0)
        return true;
    // Decoding never makes a value longer, so the views into the buffer stay where they are.
    attributeBuffer_.clear();
    // With room for every decoded value reserved, the appends never reallocate, so views taken
    // from earlier values stay valid. For example, "a&amp;b" reserves 7 bytes and decodes to 3.
    attributeBuffer_.reserve(size_t(toDecode));
    for (Attribute& a : attributes_) {
        const char* from = a.value.data();
        const char* to = from + a.value.size();
        // Values with no '&' or white space to change keep their views into the source.
        if (std::find_if(from, to, needsDecoding) == to)
            continue;
        const size_t start = attributeBuffer_.size();
        // In attributes, a tab or newline becomes a space, and "\r\n" becomes a single space.
        if (!decode(from, to, true, attributeBuffer_))
            return false;
        a.value = QByteArrayView(attributeBuffer_.data() + start, qsizetype(attributeBuffer_.size() - start));
    }
    return true;
}

XmlScanner::Token XmlScanner::endTag()
{
    // Mostly the end of the open element, written as its start was.
    if (!open_.empty()) {
        const QByteArrayView open = open_.back();
        // after is the byte past "</" and the open element's name. For "</item>" closing "item" it
        // lands on '>', and the tag closes with no further scan.
        const char* after = pos_ + 2 + open.size();
        if (after < end_ && *after == '>' && sameName(QByteArrayView(pos_ + 2, open.size()), open)) {
            name_ = open;
            open_.pop_back();
            pos_ = after + 1;
            return EndElement;
        }
    }
    const char* nameFrom = pos_ + 2;
    const char* nameTo = nameEnd(nameFrom);
    name_ = QByteArrayView(nameFrom, nameTo - nameFrom);
    // The slower path allows white space before '>', as in "</item >".
    const char* p = skipSpace(nameTo, end_);
    if (nameTo == nameFrom || p == end_ || *p != '>')
        return fail(pos_, QString("the end tag </%1 is not closed by \">\"").arg(asText(name_)));
    if (open_.empty())
        return fail(pos_, QString("</%1> closes no element").arg(asText(name_)));
    if (open_.back() != name_)
        return fail(pos_, QString("</%1> where </%2> was expected").arg(asText(name_), asText(open_.back())));
    open_.pop_back();
    pos_ = p + 1;
    return EndElement;
}

XmlScanner::Token XmlScanner::characters(const char* textEnd, bool plain)
{
    const char* from = pos_;
    pos_ = textEnd;
    // Text without entities or '\r' stays a view of the source. Decoded text reuses textBuffer_,
    // which the CDATA path also fills.
    if (plain) {
        text_ = QByteArrayView(from, textEnd - from);
        return Characters;
    }
    textBuffer_.clear();
    if (!decode(from, textEnd, false, textBuffer_))
        return Invalid;
    text_ = QByteArrayView(textBuffer_.data(), qsizetype(textBuffer_.size()));
    return Characters;
}

bool XmlScanner::decode(const char* from, const char* to, bool inAttribute, std::string& out)
{
    const char* p = from;
    while (p < to) {
        const char* run = p;
        // A run of ordinary bytes is copied with a single append.
        while (p < to && *p != '&' && *p != '\r' && !(inAttribute && (*p == '\t' || *p == '\n')))
            ++p;
        out.append(run, size_t(p - run));
        if (p == to)
            break;
        if (*p == '\r') {
            out += inAttribute ? ' ' : '\n';
            // "\r\n" counts as one line end.
            p += p + 1 < to && p[1] == '\n' ? 2 : 1;
            continue;
        }
        if (*p != '&') {
            out += ' ';
            ++p;
            continue;
        }
        // The ';' is searched for only within MaxEntity bytes, so an '&' with no ';' in the next
        // 32 bytes is a fault even if one comes later.
        const void* semicolon = std::memchr(p, ';', size_t(std::min<qsizetype>(to - p, MaxEntity)));
        if (!semicolon) {
            fail(p, "a \"&\" that starts no entity (text writes it as &amp;)");
            return false;
        }
        const QByteArrayView entity(p + 1, static_cast<const char*>(semicolon) - p - 1);
        if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "amp")
            out += '&';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.startsWith('#')) {
            const char32_t code = characterReference(entity);
            if (!isXmlChar(code)) {
                fail(p, QString("&%1; names no character XML allows").arg(asText(entity)));
                return false;
            }
            appendUtf8(out, code);
        } else {
            fail(p, QString("the entity &%1; is not one XML defines").arg(asText(entity)));
            return false;
        }
        p = static_cast<const char*>(semicolon) + 1;
    }
    return true;
}

int XmlScanner::lineNumber()
{
    // Counting resumes at counted_, so a forward scan pays only for the bytes since the last call.
    if (counted_ < tokenStart_) {
        line_ += int(countNewlines(counted_, tokenStart_));
        counted_ = tokenStart_;
    }
    return line_;
}

std::optional<QByteArray> xmlAsUtf8(const QByteArray& bytes, QString* problem)
{
    // UTF-16 shows by its mark, or without one by the zero byte beside the document's first '<'.
    const bool markLittle = bytes.startsWith("\xFF\xFE");
    const bool markBig = bytes.startsWith("\xFE\xFF");
    // A '<' followed by a zero byte reads as little-endian, and a zero byte then '<' as
    // big-endian.
    const bool little = markLittle || bytes.startsWith(QByteArrayView("<\0", 2));
    if (little || markBig || bytes.startsWith(QByteArrayView("\0<", 2))) {
        QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        // The byte order mark is cut off before decoding.
        const QString decoded = decoder.decode(QByteArrayView(bytes).sliced(markLittle || markBig ? 2 : 0));
        if (decoder.hasError()) {
            *problem = "the file's UTF-16 is broken";
            return std::nullopt;
        }
        return decoded.toUtf8();
    }
    // Only the declaration at the very start names an encoding.
    const QByteArrayView start = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 200));
    if (!start.startsWith("<?xml"))
        return bytes;
    const qsizetype close = start.indexOf("?>");
    // The declaration is cut at "?>", so "encoding" in the text after it is not seen.
    const QByteArrayView declaration = start.first(close < 0 ? start.size() : close);
    const qsizetype key = declaration.indexOf("encoding");
    if (key < 0)
        return bytes;
    // 8 is the length of "encoding".
    const char* p = skipSpace(declaration.data() + key + 8, declaration.end());
    if (p == declaration.end() || *p != '=')
        return bytes;
    p = skipSpace(p + 1, declaration.end());
    if (p == declaration.end() || (*p != '"' && *p != '\''))
        return bytes;
    const qsizetype valueStart = p + 1 - declaration.data();
    const qsizetype valueEnd = declaration.indexOf(*p, valueStart);
    if (valueEnd < 0)
        return bytes;
    const QByteArray name = declaration.sliced(valueStart, valueEnd - valueStart).toByteArray();
    const QByteArray upper = name.toUpper();
    // These names return the bytes unchanged, to be checked by xmlDocument.
    if (upper == "UTF-8" || upper == "UTF8" || upper == "US-ASCII" || upper == "ASCII")
        return bytes;
    // Any other name is looked up by QStringDecoder. The declaration stays in the converted text,
    // where the scanner passes over it as a processing instruction.
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid()) {
        *problem = QString("the encoding \"%1\" is not one this program reads").arg(asText(name));
        return std::nullopt;
    }
    const QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) {
        *problem = QString("the file's bytes are not %1").arg(asText(name));
        return std::nullopt;
    }
    return decoded.toUtf8();
}

std::optional<QString> utf8String(QByteArrayView utf8)
{
    // Most text is ASCII, which needs no checking and widens faster than the decoder reads it.
    if (isAsciiBytes(utf8))
        return QString::fromLatin1(utf8.data(), utf8.size());
    // Else checked while decoded, in one pass.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(utf8);
    // Any invalid UTF-8 sequence gives nullopt instead of replacement characters.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
