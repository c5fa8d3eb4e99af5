// The zip reader of QTI packages: the directory, every entry's name and every entry inflated.
#include "FuzzTarget.h"

#include "formats/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!looksLikeZip(bytes))
        return 0;
    const ZipArchive archive(bytes);
    QString problem;
    for (const ZipEntry& entry : archive.entries())
        archive.read(entry.name, &problem);
    return 0;
}
