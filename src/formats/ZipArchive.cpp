/*
 * Reads a zip archive held in memory from its central directory. It finds the end record (and the
 * Zip64 end record when a locator points to one) and checks each central header against its local
 * header. It builds entries_ and index_, which maps a cleaned path to a position in entries_. Any
 * failed check records one problem, and the constructor then clears both tables. read() copies or
 * inflates an entry only when asked, verifies the CRC and caches the result in inflated_.
 */
#include "formats/ZipArchive.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>

#include <zlib.h>

namespace {

constexpr quint32 LocalSignature = 0x04034b50;
constexpr quint32 CentralSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
constexpr quint32 Zip64LocatorSignature = 0x07064b50;
constexpr quint32 Zip64EndSignature = 0x06064b50;
constexpr quint16 Zip64ExtraId = 0x0001;
constexpr qint64 LocalHeaderSize = 30;
constexpr qint64 CentralHeaderSize = 46;
constexpr qint64 EndSize = 22;
constexpr qint64 Zip64LocatorSize = 20;
constexpr qint64 Zip64EndSize = 56;
constexpr quint32 Unknown32 = 0xFFFFFFFF; // a Zip64 archive puts the real value elsewhere
constexpr quint16 Unknown16 = 0xFFFF;
// 2^30 bytes, the most all entries together may declare.
constexpr qint64 MaxInflated = qint64(1) << 30;

// Assembles the value from its highest byte down; for example, the bytes 50 4B 03 04 at width 4
// give 0x04034B50.
quint32 littleEndian(const QByteArray& bytes, qint64 at, int width)
{
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

quint16 u16(const QByteArray& bytes, qint64 at)
{
    return quint16(littleEndian(bytes, at, 2));
}

quint32 u32(const QByteArray& bytes, qint64 at)
{
    return littleEndian(bytes, at, 4);
}

// The low word comes first, as in every zip field.
quint64 u64(const QByteArray& bytes, qint64 at)
{
    return u32(bytes, at) | (quint64(u32(bytes, at + 4)) << 32);
}

// Used only to word the refusal of a method other than stored (0) or deflated (8).
QString methodName(int method)
{
    switch (method) {
    case 1:
        return "shrinking";
    case 6:
        return "imploding";
    case 9:
        return "Deflate64";
    case 12:
        return "bzip2";
    case 14:
        return "LZMA";
    case 93:
        return "Zstandard";
    case 95:
        return "XZ";
    case 98:
        return "PPMd";
    default:
        return "an unknown compression";
    }
}

// Names are UTF-8 where the archive says so, and mostly where it does not; the rest are read as Latin-1
// rather than refused.
QString entryName(const QByteArray& raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString name = utf8(raw);
    // One invalid sequence anywhere sends the whole name through Latin-1, so a name is never half
    // decoded.
    return utf8.hasError() ? QString::fromLatin1(raw) : name;
}

// Backslashes count as separators, so "..\x" is caught like "../x". A leading slash or a drive
// such as "C:" counts as absolute, and "a/../b" climbs because one part is exactly "..". An empty
// result means the name passes.
QString nameProblem(const QString& name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    const QString slashed = QString(name).replace('\\', '/');
    if (name.isEmpty())
        return "an entry has no name";
    if (slashed.startsWith('/') || drive.match(slashed).hasMatch())
        return QString("the entry \"%1\" has an absolute path").arg(name);
    if (slashed.split('/').contains(".."))
        return QString("the entry \"%1\" climbs out of the archive with \"..\"").arg(name);
    return QString();
}

// Rounds up: 1 byte gives 1, and 1,048,577 bytes give 2.
qint64 megabytes(qint64 bytes)
{
    return (bytes + (1 << 20) - 1) >> 20;
}

// Raw deflate data inflated, stopping as soon as it passes the size it declares, whatever it holds.
std::optional<QByteArray> inflateEntry(const QByteArray& data, const ZipEntry& entry, QString* problem)
{
    z_stream stream{};
    // A negative window size tells zlib the data is raw deflate, without a zlib header or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        *problem = QString("the entry \"%1\" cannot be inflated: out of memory").arg(entry.name);
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    // One byte more than declared is room enough to see that the data holds more.
    const qint64 room = entry.size + 1;
    QByteArray out;
    qint64 written = 0;
    int status = Z_OK;
    QString why;
    while (why.isEmpty() && status == Z_OK) {
        // The buffer doubles from 64 KiB but never past room. For a declared size of 100,000, the
        // first step is 65,536 bytes, and the next is 100,001 rather than 131,072.
        if (written == out.size())
            out.resize(std::min(room, std::max<qint64>(2 * out.size(), 64 * 1024)));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + written);
        stream.avail_out = uInt(out.size() - written);
        status = inflate(&stream, Z_NO_FLUSH);
        written = out.size() - stream.avail_out;
        // Checked after each call, so inflating stops within one buffer of the overrun instead of
        // running on.
        if (written > entry.size)
            why = QString("inflates past the %1 bytes it declares").arg(entry.size);
    }
    if (why.isEmpty()) {
        if (status == Z_MEM_ERROR)
            why = "cannot be inflated: out of memory";
        else if (status == Z_BUF_ERROR)
            why = "is damaged: its data ends early";
        else if (status != Z_STREAM_END)
            why = QString("is damaged: %1").arg(stream.msg ? stream.msg : "its data cannot be inflated");
        else if (written != entry.size)
            why = QString("is damaged: it inflates to %1 bytes, not the %2 it declares").arg(written).arg(entry.size);
    }
    inflateEnd(&stream);
    if (!why.isEmpty()) {
        *problem = QString("the entry \"%1\" %2").arg(entry.name, why);
        return std::nullopt;
    }
    // Drops the unused tail; written equals the declared size at this point.
    out.resize(written);
    return out;
}

} // namespace

// The signatures of a local file header, an end record, and the marker that opens a split archive.
bool looksLikeZip(const QByteArray& bytes)
{
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06") || bytes.startsWith("PK\x07\x08");
}

ZipArchive::ZipArchive(const QByteArray& bytes) : bytes_(bytes)
{
    // On any problem, the partial tables are emptied, so entries() is empty and contains() is
    // false for every name.
    readDirectory();
    if (!problem_.isEmpty()) {
        entries_.clear();
        index_.clear();
    }
}

void ZipArchive::refuse(const QString& problem)
{
    problem_ = problem;
}

void ZipArchive::readDirectory()
{
    const qint64 size = bytes_.size();
    // The end record is the last one whose comment reaches exactly to the end of the bytes.
    qint64 end = -1;
    // The comment is at most 65,535 bytes, so the search looks back no further than that. A match
    // must have its comment length reach exactly to the last byte. For 1,000 bytes with no
    // comment, the record is at 978.
    for (qint64 at = size - EndSize; at >= 0 && at >= size - EndSize - Unknown16 && end < 0; --at)
        if (u32(bytes_, at) == EndSignature && at + EndSize + u16(bytes_, at + 20) == size)
            end = at;
    if (end < 0) {
        refuse("it has no central directory at its end: it is cut short, or one part of an archive split over "
               "several files");
        return;
    }
    quint64 disk = u16(bytes_, end + 4);
    quint64 directoryDisk = u16(bytes_, end + 6);
    quint64 entriesHere = u16(bytes_, end + 8);
    quint64 total = u16(bytes_, end + 10);
    quint64 directorySize = u32(bytes_, end + 12);
    quint64 directoryOffset = u32(bytes_, end + 16);
    qint64 directoryEnd = end; // the central directory lies before this
    const QString severalDisks = "it spans several disks (a split archive), which is not read: join it into one zip";
    // Zip64: a locator before the end record points to an end record with 64-bit counts and offsets.
    if (end >= Zip64LocatorSize && u32(bytes_, end - Zip64LocatorSize) == Zip64LocatorSignature) {
        const qint64 locator = end - Zip64LocatorSize;
        const quint64 record = u64(bytes_, locator + 8);
        // The locator must name disk 0 as the one holding the Zip64 record, and one disk in all.
        if (u32(bytes_, locator + 4) != 0 || u32(bytes_, locator + 16) != 1) {
            refuse(severalDisks);
            return;
        }
        // The whole 56-byte Zip64 record must lie before the locator, so the reads from it below
        // stay within the bytes.
        if (locator < Zip64EndSize || record > quint64(locator - Zip64EndSize) ||
            u32(bytes_, qint64(record)) != Zip64EndSignature) {
            refuse("it is damaged: its Zip64 end record is not where its locator points");
            return;
        }
        disk = u32(bytes_, qint64(record) + 16);
        directoryDisk = u32(bytes_, qint64(record) + 20);
        entriesHere = u64(bytes_, qint64(record) + 24);
        total = u64(bytes_, qint64(record) + 32);
        directorySize = u64(bytes_, qint64(record) + 40);
        directoryOffset = u64(bytes_, qint64(record) + 48);
        directoryEnd = qint64(record);
    }
    if (disk != 0 || directoryDisk != 0 || entriesHere != total) {
        refuse(severalDisks);
        return;
    }
    // Written as a subtraction so that a huge offset plus a huge size cannot wrap past the check.
    if (directoryOffset > quint64(directoryEnd) || directorySize > quint64(directoryEnd) - directoryOffset) {
        refuse("it is damaged: its central directory lies outside the archive");
        return;
    }
    const qint64 directoryStart = qint64(directoryOffset);
    const qint64 directoryStop = directoryStart + qint64(directorySize);
    const QString damaged = "it is damaged: the headers of the entry \"%1\" do not add up";
    const QString broken = "it is damaged: its central directory is broken";
    qint64 at = directoryStart;
    qint64 declared = 0;
    for (quint64 i = 0; i < total; ++i) {
        if (at + CentralHeaderSize > directoryStop || u32(bytes_, at) != CentralSignature) {
            refuse(broken);
            return;
        }
        const quint16 flags = u16(bytes_, at + 8);
        const quint16 method = u16(bytes_, at + 10);
        const quint16 nameLength = u16(bytes_, at + 28);
        const quint16 extraLength = u16(bytes_, at + 30);
        // The next header follows this one's fixed part, name, extra field and comment (its length
        // is at offset 32).
        const qint64 next = at + CentralHeaderSize + nameLength + extraLength + u16(bytes_, at + 32);
        if (next > directoryStop) {
            refuse(broken);
            return;
        }
        const QByteArray rawName = bytes_.mid(at + CentralHeaderSize, nameLength);
        ZipEntry entry;
        entry.name = entryName(rawName);
        entry.method = method;
        entry.crc = u32(bytes_, at + 16);
        if (const QString problem = nameProblem(entry.name); !problem.isEmpty()) {
            refuse(problem);
            return;
        }
        // Bit 0: encrypted; bit 6: strong encryption; method 99: AES.
        if ((flags & 0x0001) || (flags & 0x0040) || method == 99) {
            refuse(QString("the entry \"%1\" is encrypted, which is not read").arg(entry.name));
            return;
        }
        if (method != 0 && method != 8) {
            refuse(QString("the entry \"%1\" is compressed with %2 (method %3); only stored and deflated entries "
                           "are read")
                       .arg(entry.name, methodName(method))
                       .arg(method));
            return;
        }
        // A field at its largest value is in the Zip64 extra field instead, in this order.
        quint64 fields[] = {u32(bytes_, at + 24), u32(bytes_, at + 20), u32(bytes_, at + 42), u16(bytes_, at + 34)};
        const quint64 unknown[] = {Unknown32, Unknown32, Unknown32, Unknown16};
        qint64 extra = at + CentralHeaderSize + nameLength;
        const qint64 extraEnd = extra + extraLength;
        // Walks the extra blocks by id and length until it reaches the Zip64 block; with none,
        // value equals valuesEnd, so any field at its largest value is refused.
        while (extra + 4 <= extraEnd && u16(bytes_, extra) != Zip64ExtraId)
            extra += 4 + u16(bytes_, extra + 2);
        qint64 value = extra + 4;
        const qint64 valuesEnd = extra + 4 <= extraEnd ? std::min(extraEnd, value + u16(bytes_, extra + 2)) : value;
        for (int f = 0; f < 4; ++f) {
            if (fields[f] != unknown[f])
                continue;
            // In the Zip64 block the disk number takes 4 bytes and the others 8. With only the
            // uncompressed size at 0xFFFFFFFF, it is read from the first 8 bytes.
            const int width = f == 3 ? 4 : 8;
            if (value + width > valuesEnd) {
                refuse(damaged.arg(entry.name));
                return;
            }
            fields[f] = width == 8 ? u64(bytes_, value) : u32(bytes_, value);
            value += width;
        }
        if (fields[3] != 0) {
            refuse(severalDisks);
            return;
        }
        // Past the bytes at hand, a header lies. A size past 64 GB counts as 64 GB: refused all the same,
        // and the sum cannot overflow.
        if (fields[1] > quint64(size) || fields[2] > quint64(size)) {
            refuse(damaged.arg(entry.name));
            return;
        }
        // 2^36 bytes, which is 64 GiB.
        entry.size = qint64(std::min<quint64>(fields[0], quint64(1) << 36));
        entry.compressedSize = qint64(fields[1]);
        // The local header must name the same entry, and the data must lie before the central directory.
        const qint64 local = qint64(fields[2]);
        if (local + LocalHeaderSize > directoryStart || u32(bytes_, local) != LocalSignature ||
            bytes_.mid(local + LocalHeaderSize, u16(bytes_, local + 26)) != rawName) {
            refuse(damaged.arg(entry.name));
            return;
        }
        // The data follows the local header's own name and extra lengths, which may differ from
        // the central header's.
        entry.dataOffset = local + LocalHeaderSize + u16(bytes_, local + 26) + u16(bytes_, local + 28);
        // A stored entry's data is its content, so both sizes must agree.
        if (entry.dataOffset + entry.compressedSize > directoryStart ||
            (method == 0 && entry.compressedSize != entry.size)) {
            refuse(damaged.arg(entry.name));
            return;
        }
        declared += entry.size;
        // Folders stay in entries_ but are never indexed, so read() and contains() do not find
        // them.
        const bool folder = entry.name.endsWith('/') || entry.name.endsWith('\\');
        // Keys are normalised, so "a//b", "a/./b" and "a\b" all count as "a/b" and are refused as
        // a duplicate.
        const QString key = QDir::cleanPath(QString(entry.name).replace('\\', '/'));
        if (!folder && index_.contains(key)) {
            refuse(QString("the entry \"%1\" is in it twice").arg(entry.name));
            return;
        }
        if (!folder)
            index_.insert(key, int(entries_.size()));
        entries_.push_back(entry);
        at = next;
    }
    // A count that does not fill the directory (one that wrapped past 65,535) would hide entries.
    if (at != directoryStop) {
        refuse(broken);
        return;
    }
    // Each entry inflates to its declared size at most (see read), so these bound what reading can give.
    if (declared > MaxInflated) {
        refuse(QString("its entries would inflate to %1 MB, past the %2 MB an archive may hold")
                   .arg(megabytes(declared))
                   .arg(megabytes(MaxInflated)));
        return;
    }
    // Here size is at least EndSize, so the division below has a divisor. For example, 1 MB
    // declaring 150 MB is refused at a ratio of 100.
    if (declared > ZipArchive::MaxRatio * size) {
        refuse(QString("its entries would inflate to %1 times its own size, past the %2 times an archive may")
                   .arg(declared / size)
                   .arg(ZipArchive::MaxRatio));
        return;
    }
}

bool ZipArchive::contains(const QString& name) const
{
    // Looks up the cleaned path; a name spelled some other way may be missing even when the
    // archive holds it.
    return index_.contains(name);
}

std::optional<QByteArray> ZipArchive::read(const QString& name, QString* problem) const
{
    if (!problem_.isEmpty()) {
        *problem = problem_;
        return std::nullopt;
    }
    // A hit returns the bytes already checked, without a CRC run or inflating again.
    if (const auto done = inflated_.constFind(name); done != inflated_.cend())
        return *done;
    const auto found = index_.constFind(name);
    if (found == index_.cend()) {
        *problem = QString("the archive holds no entry \"%1\"").arg(name);
        return std::nullopt;
    }
    const ZipEntry& entry = entries_[size_t(*found)];
    const QByteArray data = bytes_.mid(entry.dataOffset, entry.compressedSize);
    // Stored data is used as it stands. Deflated data passes through inflateEntry, which fills
    // *problem when it fails.
    const std::optional<QByteArray> bytes = entry.method == 0 ? data : inflateEntry(data, entry, problem);
    if (!bytes)
        return std::nullopt;
    // The CRC covers the uncompressed bytes, so stored entries are checked too.
    if (crc32(0, reinterpret_cast<const Bytef*>(bytes->constData()), uInt(bytes->size())) != entry.crc) {
        *problem = QString("the entry \"%1\" is damaged: its data does not match its CRC").arg(entry.name);
        return std::nullopt;
    }
    // Cached only after the CRC matches, so a damaged entry is checked again on every read.
    inflated_.insert(name, *bytes);
    return bytes;
}
