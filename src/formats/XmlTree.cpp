/*
 * Builds a tree of XmlNode from a QXmlStreamReader that stands on a start element, one recursive
 * call per child element, and looks children up by name or by a slash-separated path. The reader
 * is shared by every call, so each node records its name, attributes and line before reading on.
 * Nesting past MaxDepth raises an error on the reader, and the partial tree is still returned.
 */
#include "formats/XmlTree.h"

// A linear scan in document order, so the first of several same-named children wins.
const XmlNode* XmlNode::child(const QString& childName) const
{
    for (const XmlNode& c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

std::vector<const XmlNode*> XmlNode::childrenNamed(const QString& childName) const
{
    std::vector<const XmlNode*> found;
    for (const XmlNode& c : children)
        if (c.name == childName)
            found.push_back(&c);
    return found;
}

// Descends one child per path part through child(): for "a/b" it takes the first "a", then that
// node's first "b". Any missing step gives an empty QString.
QString XmlNode::textAt(const QString& path) const
{
    const XmlNode* node = this;
    for (const QString& part : path.split('/')) {
        node = node->child(part);
        if (!node)
            return QString();
    }
    return node->text;
}

namespace {

// No question nests this deep; a file that does would only run the stack out.
constexpr int MaxDepth = 64;

// Text from every Characters or EntityReference token directly inside this element is appended,
// including text that comes after a child, so split pieces end up joined.
XmlNode readNode(QXmlStreamReader& reader, int depth)
{
    XmlNode node;
    node.name = reader.name().toString();
    node.attributes = reader.attributes();
    node.line = int(reader.lineNumber());
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The element past the limit is not read; the error stops the loop here and ends the
            // reader, so each caller up the stack also leaves its loop.
            if (depth >= MaxDepth) {
                reader.raiseError(QString("elements are nested more than %1 deep").arg(MaxDepth));
                break;
            }
            node.children.push_back(readNode(reader, depth + 1));
        } else if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference)
            node.text += reader.text();
        else if (token == QXmlStreamReader::EndElement)
            break;
    }
    return node;
}

} // namespace

XmlNode readXmlNode(QXmlStreamReader& reader)
{
    return readNode(reader, 0);
}
