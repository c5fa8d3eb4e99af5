#pragma once

#include <QString>
#include <QXmlStreamReader>

#include <vector>

// One element read whole, for formats whose records are small elements: children, attributes and
// the text directly inside (CDATA sections and escaped text alike, split sections joined).
struct XmlNode {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    std::vector<XmlNode> children;
    int line = 0;

    QString attribute(const QString& attributeName) const { return attributes.value(attributeName).toString(); }
    // The first child of that name, or none.
    const XmlNode* child(const QString& childName) const;
    std::vector<const XmlNode*> childrenNamed(const QString& childName) const;
    // The text of the child path "a/b", empty when some part is missing.
    QString textAt(const QString& path) const;
};

// Reads the element the reader stands on (a StartElement) up to its end; the reader then stands on
// its EndElement, or has an error.
XmlNode readXmlNode(QXmlStreamReader& reader);
