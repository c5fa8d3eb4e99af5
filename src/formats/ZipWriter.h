#pragma once

#include "formats/ExportResult.h"

#include <QByteArray>

#include <vector>

// A zip archive of the files, in their order, by their relative paths (UTF-8 names): each deflated,
// or stored where deflating gains nothing (pictures mostly). Past 65,534 files it counts them in a Zip64
// end record. Offsets and sizes stay 32-bit: an archive that would reach sizeLimit (4 GB, where they end)
// is refused with a message rather than written with offsets that wrapped round; a package that
// large would not be read back anyway (a reader takes at most 1 GB inflated). A failure of zlib is
// reported rather than written as a damaged entry.
constexpr quint64 Zip32Limit = 0xFFFFFFFFu;
QByteArray zipArchive(const std::vector<CompanionFile>& files, quint64 sizeLimit = Zip32Limit);
