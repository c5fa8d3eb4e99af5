// The QTI readers over a file's bytes: a package (zip) or an item or assessment of QTI 2.1 or 1.2.
#include "FuzzTarget.h"

#include "formats/QtiReader.h"
#include "formats/SourcePictures.h"
#include "store/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        readQti(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), SourcePictures());
    } catch (const VeldraError&) {
    }
    return 0;
}
