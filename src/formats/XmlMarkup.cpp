/*
 * Helpers that walk an XmlScanner's tokens for record readers: moving to the next child element,
 * skipping a subtree, reading an attribute by local name, and turning an element's mixed content
 * into HTML text. readMarkup drives the recursive readInto, which copies each start tag with its
 * attributes, escapes text, and lets an optional take callback handle elements itself. xmlDocument
 * brings the bytes to UTF-8 through xmlAsUtf8 and then checks the result.
 */
#include "formats/XmlMarkup.h"

#include <QStringList>

namespace {

// Recurses once per nested element. Each call returns on the first token that is neither text nor
// a start, which is the end of the element it was called for, or a fault.
void readInto(XmlScanner& scanner, const std::function<bool(XmlScanner&, QString&)>& take, QString& html)
{
    while (true) {
        switch (scanner.next()) {
        case XmlScanner::Characters:
            html += xmlText(scanner.text()).toHtmlEscaped();
            break;
        case XmlScanner::StartElement: {
            // When take handles an element, it has already read that element to its end, so
            // nothing of it is written here.
            if (take && take(scanner, html))
                break;
            // Namespace prefixes are dropped, so "<h:p>" is written as "<p>".
            const QString name = xmlText(localName(scanner.name()));
            html += '<' + name;
            for (const XmlScanner::Attribute& a : scanner.attributes())
                html += QString(" %1=\"%2\"").arg(xmlText(localName(a.name)), xmlText(a.value).toHtmlEscaped());
            html += '>';
            // The recursive call consumes this element's EndElement.
            readInto(scanner, take, html);
            // An empty element of HTML has no end tag ("</br>" would read as a second break).
            static const QStringList voidElements{"br", "img", "hr", "input", "meta", "link", "col", "area"};
            if (!voidElements.contains(name))
                html += "</" + name + '>';
            break;
        }
        default: // the element's end, or a fault
            // After a fault every later next() returns Invalid, so each enclosing call returns
            // here too.
            return;
        }
    }
}

} // namespace

QByteArrayView localName(QByteArrayView name)
{
    const qsizetype colon = name.indexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

QString xmlAttribute(const XmlScanner& scanner, QByteArrayView name)
{
    for (const XmlScanner::Attribute& a : scanner.attributes())
        if (localName(a.name) == name)
            return xmlText(a.value);
    return QString();
}

bool nextChildElement(XmlScanner& scanner)
{
    while (true) {
        switch (scanner.next()) {
        case XmlScanner::StartElement:
            return true;
        case XmlScanner::Characters:
            break;
        default:
            return false;
        }
    }
}

void skipElement(XmlScanner& scanner)
{
    // depth starts at 1 for the element already open. For "<a><b/></a>" the start of b gives 2,
    // b's end gives 1 and a's end gives 0.
    for (int depth = 1; depth > 0;) {
        switch (scanner.next()) {
        case XmlScanner::StartElement:
            ++depth;
            break;
        case XmlScanner::EndElement:
            --depth;
            break;
        case XmlScanner::Characters:
            break;
        default:
            return;
        }
    }
}

QString readMarkup(XmlScanner& scanner, const std::function<bool(XmlScanner&, QString&)>& take)
{
    QString html;
    readInto(scanner, take, html);
    return html;
}

std::optional<QByteArray> xmlDocument(const QByteArray& bytes, QString* problem)
{
    std::optional<QByteArray> utf8 = xmlAsUtf8(bytes, problem);
    // This check also covers bytes that xmlAsUtf8 returned unchanged (no declaration, or one
    // naming UTF-8 or ASCII), which were never validated there.
    if (utf8 && !QByteArrayView(*utf8).isValidUtf8()) {
        *problem = "the file's bytes are not UTF-8, and its XML declaration names no other encoding";
        return std::nullopt;
    }
    return utf8;
}
