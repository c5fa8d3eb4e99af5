#include "formats/ZipWriter.h"

#include "formats/ZipArchive.h"
#include "store/Error.h"

#include <QDateTime>

#include <zlib.h>

namespace {

constexpr quint16 Utf8Names = 0x0800;
constexpr quint16 Version = 20; // 2.0: deflate and folders

void put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

[[noreturn]] void zlibFailed(const QString& path, int result, const z_stream& stream)
{
    throw VeldraError(QStringLiteral("The file \"%1\" could not be compressed into the package (zlib: %2).")
                          .arg(path, stream.msg ? QString::fromLatin1(stream.msg) : QString::number(result)));
}

// The entry's bytes deflated, raw as zip holds them. The caller has kept them under 4 GB, so that
// zlib's 32-bit counts take them whole.
QByteArray deflated(const CompanionFile& file)
{
    const QByteArray& bytes = file.bytes;
    z_stream stream{};
    int result = deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (result != Z_OK)
        zlibFailed(file.path, result, stream);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // The room is deflateBound's, so one call finishes or something is wrong.
    result = deflate(&stream, Z_FINISH);
    const uLong written = stream.total_out;
    const int ended = deflateEnd(&stream);
    if (result != Z_STREAM_END)
        zlibFailed(file.path, result, stream);
    if (ended != Z_OK)
        zlibFailed(file.path, ended, stream);
    out.resize(qsizetype(written));
    return out;
}

[[noreturn]] void tooLarge(quint64 sizeLimit)
{
    throw VeldraError(QStringLiteral("The package would be larger than %1 MB, more than a zip package holds: "
                                     "export fewer questions or smaller pictures.")
                          .arg(sizeLimit >> 20));
}

void put64(QByteArray& out, quint64 value)
{
    put32(out, quint32(value & 0xFFFFFFFF));
    put32(out, quint32(value >> 32));
}

// MS-DOS date and time, as zip headers carry them.
std::pair<quint16, quint16> dosTime(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return {quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2)),
            quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day())};
}

} // namespace

QByteArray zipArchive(const std::vector<CompanionFile>& files, quint64 sizeLimit)
{
    const auto [time, date] = dosTime(QDateTime::currentDateTime());
    QByteArray out;
    QByteArray directory;
    for (const CompanionFile& f : files) {
        const QByteArray name = f.path.toUtf8();
        // Each offset and size must fit its 32 bits: checked before the entry is compressed, as
        // what comes after this entry only adds to them.
        if (quint64(out.size()) + quint64(f.bytes.size()) >= sizeLimit)
            tooLarge(sizeLimit);
        const QByteArray packed = deflated(f);
        // Stored where deflating gains nothing, and where it gains so much that the package would read
        // as a zip bomb (a picture of one colour): every entry then keeps within half the reader's limit.
        const bool deflate =
            packed.size() < f.bytes.size() && packed.size() * (ZipArchive::MaxRatio / 2) >= f.bytes.size();
        const QByteArray& data = deflate ? packed : f.bytes;
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(f.bytes.constData()), uInt(f.bytes.size())));
        QByteArray common;
        put16(common, Version);
        put16(common, Utf8Names);
        put16(common, deflate ? 8 : 0);
        put16(common, time);
        put16(common, date);
        put32(common, crc);
        put32(common, quint32(data.size()));
        put32(common, quint32(f.bytes.size()));
        put16(common, quint32(name.size()));
        put16(common, 0); // no extra field

        put32(directory, 0x02014b50);
        put16(directory, Version); // made by: MS-DOS attributes, which every unzip reads
        directory += common;
        put16(directory, 0); // no comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, quint32(out.size()));
        directory += name;

        put32(out, 0x04034b50);
        out += common;
        out += name;
        out += data;
    }
    const qint64 directoryOffset = out.size();
    out += directory;
    // The end records come after the directory, so its offset and size are the last that must fit.
    if (quint64(out.size()) >= sizeLimit)
        tooLarge(sizeLimit);
    // Past 65,534 files the counts need the Zip64 end record; the plain one then says to look there.
    const bool zip64 = files.size() >= 0xFFFF;
    if (zip64) {
        const qint64 record = out.size();
        put32(out, 0x06064b50);
        put64(out, 44); // the record's size after this field
        put16(out, 45); // made by and needed: 4.5, Zip64
        put16(out, 45);
        put32(out, 0); // disk
        put32(out, 0); // disk of the directory
        put64(out, files.size());
        put64(out, files.size());
        put64(out, quint64(directory.size()));
        put64(out, quint64(directoryOffset));
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(out, quint64(record));
        put32(out, 1); // disks in all
    }
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, zip64 ? 0xFFFF : quint32(files.size()));
    put16(out, zip64 ? 0xFFFF : quint32(files.size()));
    put32(out, quint32(directory.size()));
    put32(out, quint32(directoryOffset));
    put16(out, 0);
    return out;
}
