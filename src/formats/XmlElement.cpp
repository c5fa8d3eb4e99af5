/*
 * Reads one XML element and everything in it from an XmlScanner into flat vectors: nodes linked by
 * indices (first child, last child, next sibling), attributes as index ranges into one list, and
 * texts as pointers into the scanner's source or as offsets into buffer_. read takes the scanner's
 * current element as the root; Node's lookups then walk these vectors through the node's pointer
 * back to its element, and the views they return rest on buffer_ and the scanner's source until
 * the next read.
 */
#include "formats/XmlElement.h"

#include <algorithm>

QByteArrayView XmlElement::Node::attribute(QByteArrayView attributeName) const
{
    // Only this node's range of attributes_ is searched and the first match wins; an absent
    // attribute gives an empty view.
    for (int i = attributesFrom_; i < attributesTo_; ++i) {
        const StoredAttribute& a = element_->attributes_[size_t(i)];
        if (sameName(a.name, attributeName))
            return element_->view(a.source, a.offset, a.size);
    }
    return QByteArrayView();
}

QByteArrayView XmlElement::Node::text() const
{
    return element_->view(textSource_, textOffset_, textSize_);
}

const XmlElement::Node* XmlElement::Node::child(QByteArrayView childName) const
{
    // The first child of that name is returned, nullptr when there is none.
    for (const Node* c = firstChild(); c; c = c->nextSibling())
        if (sameName(c->name_, childName))
            return c;
    return nullptr;
}

namespace {

void collectNamed(const XmlElement::Node& node, QByteArrayView name, std::vector<const XmlElement::Node*>& found)
{
    // A matching node is collected but not searched inside, so a match nested in a match is not
    // found; the rest are searched depth first, in document order.
    for (const XmlElement::Node* c = node.firstChild(); c; c = c->nextSibling()) {
        if (sameName(c->name(), name))
            found.push_back(c);
        else
            collectNamed(*c, name, found);
    }
}

} // namespace

std::vector<const XmlElement::Node*> XmlElement::Node::descendantsNamed(QByteArrayView descendantName) const
{
    std::vector<const Node*> found;
    collectNamed(*this, descendantName, found);
    return found;
}

std::vector<const XmlElement::Node*> XmlElement::Node::childrenNamed(QByteArrayView childName) const
{
    std::vector<const Node*> found;
    // Counted first: a question's answers would otherwise move as the list grows.
    size_t count = 0;
    for (const Node* c = firstChild(); c; c = c->nextSibling())
        count += sameName(c->name_, childName);
    found.reserve(count);
    for (const Node* c = firstChild(); c; c = c->nextSibling())
        if (sameName(c->name_, childName))
            found.push_back(c);
    return found;
}

QByteArrayView XmlElement::Node::textAt(QByteArrayView path) const
{
    const Node* node = this;
    // Each part before a slash selects the first child of that name: "answer/text" takes the first
    // answer child, then its first text child. A missing step ends in an empty view; an empty path
    // gives this node's own text.
    while (node && !path.isEmpty()) {
        const void* slash = std::memchr(path.data(), '/', size_t(path.size()));
        if (!slash) {
            node = node->child(path);
            break;
        }
        const qsizetype at = static_cast<const char*>(slash) - path.data();
        node = node->child(path.first(at));
        path = path.sliced(at + 1);
    }
    return node ? node->text() : QByteArrayView();
}

QByteArrayView XmlElement::view(const char* source, qsizetype offset, qsizetype size) const
{
    // Text held in buffer_ is kept as an offset, not a pointer, because appends may move buffer_'s
    // storage.
    return source ? QByteArrayView(source, size) : QByteArrayView(buffer_.data() + offset, size);
}

bool XmlElement::read(XmlScanner& scanner)
{
    nodes_.clear();
    attributes_.clear();
    buffer_.clear();
    open_.clear();
    line_ = scanner.lineNumber();
    // open_ holds the indices of elements still open, so the loop ends at the root's own end tag.
    open_.push_back(addNode(scanner, -1));
    bool read = true;
    // Whether the open element has a child: after an end tag its parent has that one.
    bool withChild = false;
    while (read && !open_.empty()) {
        // White space beside a child element is layout, no one's text.
        scanner.setSkipBlankText(withChild);
        switch (scanner.next()) {
        case XmlScanner::StartElement:
            open_.push_back(addNode(scanner, open_.back()));
            withChild = false;
            break;
        case XmlScanner::EndElement:
            open_.pop_back();
            withChild = true;
            break;
        case XmlScanner::Characters:
            appendText(nodes_[size_t(open_.back())], scanner);
            break;
        // Any token other than these three stops reading, and read returns false.
        default:
            read = false;
        }
    }
    // Blank-text skipping is left off for whoever reads from the scanner next.
    scanner.setSkipBlankText(false);
    return read;
}

int XmlElement::addNode(const XmlScanner& scanner, int parent)
{
    const int index = int(nodes_.size());
    Node& node = nodes_.emplace_back();
    node.element_ = this;
    node.name_ = scanner.name();
    node.attributesFrom_ = int(attributes_.size());
    for (const XmlScanner::Attribute& a : scanner.attributes()) {
        // Set in place, as the scanner's are: a copy built on the stack waits on the stores that built it.
        StoredAttribute& stored = attributes_.emplace_back();
        stored.name = a.name;
        stored.size = a.value.size();
        // A value lying in the scanner's source is kept as a pointer there; any other is copied
        // into buffer_.
        if (scanner.inSource(a.value)) {
            stored.source = a.value.data();
        } else {
            stored.offset = qsizetype(buffer_.size());
            buffer_.append(a.value.data(), size_t(a.value.size()));
        }
    }
    node.attributesTo_ = int(attributes_.size());
    if (parent >= 0) {
        Node& p = nodes_[size_t(parent)];
        // lastChild_ lets each new child be linked without walking its siblings; the first child
        // also sets firstChild_.
        if (p.lastChild_ < 0)
            p.firstChild_ = index;
        else
            nodes_[size_t(p.lastChild_)].nextSibling_ = index;
        p.lastChild_ = index;
    }
    return index;
}

void XmlElement::appendText(Node& node, const XmlScanner& scanner)
{
    const QByteArrayView text = scanner.text();
    if (text.isEmpty())
        return;
    // White space beside a child is no one's text, written as references or in CDATA too (the
    // scanner passes over what is written plain).
    if (node.firstChild_ >= 0 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }))
        return;
    // The first piece that lies in the source is kept as a pointer, with no copy.
    if (node.textSize_ == 0 && scanner.inSource(text)) {
        node.textSource_ = text.data();
        node.textSize_ = text.size();
        return;
    }
    // A second piece: the text moves to the end of the buffer unless it is there already.
    const bool atBufferEnd =
        !node.textSource_ && node.textSize_ > 0 && node.textOffset_ + node.textSize_ == qsizetype(buffer_.size());
    if (!atBufferEnd) {
        // Copied out first: the earlier text may lie in buffer_ itself, which the append can
        // reallocate.
        const std::string before(node.text().data(), size_t(node.textSize_));
        const qsizetype offset = qsizetype(buffer_.size());
        buffer_ += before;
        node.textSource_ = nullptr;
        node.textOffset_ = offset;
    }
    // With "ab" kept in the source and then "c", "ab" is copied to the buffer's end, "c" follows,
    // and textSize_ becomes 3.
    buffer_.append(text.data(), size_t(text.size()));
    node.textSize_ += text.size();
}
