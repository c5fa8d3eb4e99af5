#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A pull parser over XML in UTF-8, for files too large to read as a tree: it finds markup sixteen
// bytes at a time and hands out names, attributes and text as views of the bytes, decoding only what
// holds an entity or a carriage return. It reads elements, attributes in either quote, text, the five
// named entities and character references, CDATA, comments and processing instructions; it refuses a
// DOCTYPE rather than expand the entities one may declare, and elements nested more than 64 deep. It
// stops at the end of the document's element.
class XmlScanner {
public:
    enum Token { StartElement, EndElement, Characters, EndOfDocument, Invalid };
    struct Attribute {
        QByteArrayView name;
        QByteArrayView value; // entities decoded, white space as XML normalises it
    };

    // The bytes must outlive the scanner; a UTF-8 byte-order mark is skipped.
    explicit XmlScanner(QByteArrayView utf8);

    Token next();
    // While set, a run of text of nothing but white space (as written, before any entity is decoded)
    // gives no token: for a reader to whom such text is only layout.
    void setSkipBlankText(bool skip) { skipBlankText_ = skip; }
    // StartElement and EndElement (an empty element <a/> gives both).
    QByteArrayView name() const { return name_; }
    // StartElement; the views hold until the next token.
    const std::vector<Attribute>& attributes() const { return attributes_; }
    // Characters (a run of text or one CDATA section): entities decoded, line ends as "\n". The view
    // holds until the next token.
    QByteArrayView text() const { return text_; }
    // Whether a view the scanner gave is part of the bytes (and holds as long as they do).
    bool inSource(QByteArrayView view) const { return view.data() >= begin_ && view.data() < end_; }
    // The 1-based line where the current token starts; for Invalid, the line of the fault.
    int lineNumber();
    // Invalid: what is wrong, in a few words.
    QString errorString() const { return error_; }
    // Whether a fault was met: every token from it on is Invalid.
    bool failed() const { return token_ == Invalid; }

private:
    Token fail(const char* at, const QString& why);
    Token markup();
    Token startTag();
    Token endTag();
    Token characters(const char* textEnd, bool plain);
    // Skips past the terminator, or fails naming what is not closed.
    bool skipPast(std::string_view terminator, const char* what);
    bool readAttributes();
    // Appends raw text with its entities decoded; false (having failed) on a bad entity.
    bool decode(const char* from, const char* to, bool inAttribute, std::string& out);
    const char* nameEnd(const char* from) const;

    const char* const begin_;
    const char* const end_;
    const char* pos_;
    const char* tokenStart_;
    const char* counted_;
    int line_ = 1;
    Token token_ = Characters;
    bool closeEmpty_ = false;
    bool rootSeen_ = false;
    bool skipBlankText_ = false;
    QByteArrayView name_;
    QByteArrayView text_;
    std::vector<QByteArrayView> open_;
    std::vector<Attribute> attributes_;
    std::string textBuffer_;
    std::string attributeBuffer_;
    QString error_;
};

// Whether two names are the same bytes. Names are short and compared often: eight bytes at a time
// here, without a call.
inline bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    qsizetype n = a.size();
    for (; n >= 8; n -= 8, x += 8, y += 8) {
        quint64 u, v;
        std::memcpy(&u, x, 8);
        std::memcpy(&v, y, 8);
        if (u != v)
            return false;
    }
    for (; n > 0; --n, ++x, ++y)
        if (*x != *y)
            return false;
    return true;
}

// The document as UTF-8 for the scanner: the bytes themselves when they are UTF-8 (or ASCII), else
// converted from the UTF-16 of a byte-order mark or the encoding the XML declaration names.
// nullopt, with *problem saying why, for an encoding this program cannot read.
std::optional<QByteArray> xmlAsUtf8(const QByteArray& bytes, QString* problem);

// UTF-8 bytes as text; nullopt when they are not valid UTF-8.
std::optional<QString> utf8String(QByteArrayView utf8);
