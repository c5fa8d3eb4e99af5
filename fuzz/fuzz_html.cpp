// The HTML of question texts made plain, and the plain text made HTML again.
#include "FuzzTarget.h"

#include "formats/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PlainText plain = htmlToPlain(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    plainToHtml(plain.text);
    return 0;
}
