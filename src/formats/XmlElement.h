#pragma once

#include "formats/XmlScanner.h"

#include <QByteArrayView>

#include <string>
#include <vector>

// One element read whole from a scanner, for formats whose records are small elements in a large
// file: its children, attributes and the text directly inside each (CDATA sections and escaped text
// alike, split sections joined), as UTF-8 views that hold until the next read. Reading the next
// record reuses the memory of this one.
class XmlElement {
public:
    class Node {
    public:
        QByteArrayView name() const { return name_; }
        // Empty when the attribute is not there.
        QByteArrayView attribute(QByteArrayView attributeName) const;
        QByteArrayView text() const;
        const Node* firstChild() const { return at(firstChild_); }
        const Node* nextSibling() const { return at(nextSibling_); }
        // The first child of that name, or none.
        const Node* child(QByteArrayView childName) const;
        std::vector<const Node*> childrenNamed(QByteArrayView childName) const;
        // Every element of that name below this one, in document order, without looking inside one
        // found.
        std::vector<const Node*> descendantsNamed(QByteArrayView descendantName) const;
        // The text of the child path "a/b", empty when some part is missing.
        QByteArrayView textAt(QByteArrayView path) const;

    private:
        friend class XmlElement;
        const Node* at(int index) const { return index < 0 ? nullptr : &element_->nodes_[size_t(index)]; }

        const XmlElement* element_ = nullptr;
        QByteArrayView name_;
        int firstChild_ = -1;
        int lastChild_ = -1;
        int nextSibling_ = -1;
        int attributesFrom_ = 0;
        int attributesTo_ = 0;
        // The text is a view of the source when it came in one piece, else a part of the buffer.
        const char* textSource_ = nullptr;
        qsizetype textOffset_ = 0;
        qsizetype textSize_ = 0;
    };

    XmlElement() = default;
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;

    // Reads the element the scanner stands on (a StartElement) up to its end; false when the scanner
    // meets a fault on the way.
    bool read(XmlScanner& scanner);
    const Node& root() const { return nodes_.front(); }
    // The line the element starts on.
    int line() const { return line_; }

private:
    struct StoredAttribute {
        QByteArrayView name;
        const char* source = nullptr;
        qsizetype offset = 0;
        qsizetype size = 0;
    };

    int addNode(const XmlScanner& scanner, int parent);
    void appendText(Node& node, const XmlScanner& scanner);
    QByteArrayView view(const char* source, qsizetype offset, qsizetype size) const;

    std::vector<Node> nodes_;
    std::vector<StoredAttribute> attributes_;
    std::vector<int> open_;
    std::string buffer_;
    int line_ = 0;
};
