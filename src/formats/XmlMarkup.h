#pragma once

#include "formats/XmlScanner.h"

#include <QString>

#include <functional>
#include <optional>

// The name without its namespace prefix ("m:math" -> "math").
QByteArrayView localName(QByteArrayView name);
// UTF-8 from the scanner as text.
inline QString xmlText(QByteArrayView utf8)
{
    return QString::fromUtf8(utf8);
}
// The value of the attribute of the element the scanner stands on (a StartElement), by local name;
// empty when it is not there.
QString xmlAttribute(const XmlScanner& scanner, QByteArrayView name);

// Moves to the next child element of the element the scanner is inside; false at that element's
// end (which is then read) or at a fault.
bool nextChildElement(XmlScanner& scanner);
// Reads up to the end of the element the scanner stands on (a StartElement), or a fault.
void skipElement(XmlScanner& scanner);

// The content of the element the scanner stands on (a StartElement) as HTML text, up to the element's
// end. An element that take consumes (it returns true, having read up to that element's end) leaves
// in the text only what take adds to the HTML it is given; take may be empty.
QString readMarkup(XmlScanner& scanner, const std::function<bool(XmlScanner&, QString& html)>& take = {});

// A document's bytes as valid UTF-8 for the scanner; nullopt with *problem saying why when they
// are in an encoding this program does not read or are not what they claim.
std::optional<QByteArray> xmlDocument(const QByteArray& bytes, QString* problem);
