// The XML scanner: every token to the end or the first fault, the document first made UTF-8 as the
// readers make it.
#include "FuzzTarget.h"

#include "formats/XmlScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString problem;
    const std::optional<QByteArray> utf8 =
        xmlAsUtf8(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &problem);
    if (!utf8)
        return 0;
    XmlScanner scanner(*utf8);
    for (;;) {
        const XmlScanner::Token token = scanner.next();
        if (token == XmlScanner::StartElement)
            for (const XmlScanner::Attribute& a : scanner.attributes())
                utf8String(a.value);
        else if (token == XmlScanner::Characters)
            utf8String(scanner.text());
        if (token == XmlScanner::EndOfDocument || token == XmlScanner::Invalid)
            break;
        scanner.lineNumber();
    }
    return 0;
}
