// The GIFT reader over a file's bytes.
#include "FuzzTarget.h"

#include "formats/GiftReader.h"
#include "formats/SourcePictures.h"
#include "store/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A VeldraError is the GIFT reader's ordinary refusal and is ignored; other exceptions reach
    // the driver as findings.
    try {
        readGift(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), SourcePictures());
    } catch (const VeldraError&) {
    }
    return 0;
}
