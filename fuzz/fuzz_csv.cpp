// The CSV reader over a file's bytes.
#include "FuzzTarget.h"

#include "formats/CsvReader.h"
#include "formats/SourcePictures.h"
#include "store/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Only VeldraError, the reader's refusal of bad input, is caught; any other exception escapes
    // as a finding.
    try {
        readCsv(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), SourcePictures());
    } catch (const VeldraError&) {
    }
    return 0;
}
