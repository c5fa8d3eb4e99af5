#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// One file of an archive as its central directory declares it.
struct ZipEntry {
    QString name;
    int method = 0; // 0 stored, 8 deflated
    quint32 crc = 0;
    qint64 compressedSize = 0;
    qint64 size = 0;
    qint64 dataOffset = 0;
};

// Whether the bytes start like a zip archive (a local file header, an empty archive, a split archive's
// first part).
bool looksLikeZip(const QByteArray& bytes);

// A zip archive held in memory, read from its central directory. It is refused as a whole (problem()
// says why, naming the entry) for an entry whose name is absolute, has a drive letter or climbs out
// with "..", a name met twice, encryption, a compression other than stored or deflated, several
// disks, headers that do not add up (Zip64 records are read), or declared sizes that add up to more than 1 GB or 100 times
// the archive's own size (a zip bomb, or nothing a user made: inflating it would only fill the memory).
// Entries are inflated only when read, never past their declared size, and checked against their CRC.
class ZipArchive {
public:
    // The most an archive's entries may declare, as a multiple of the archive's own size.
    static constexpr qint64 MaxRatio = 100;

    explicit ZipArchive(const QByteArray& bytes);

    const QString& problem() const { return problem_; }
    const std::vector<ZipEntry>& entries() const { return entries_; }
    bool contains(const QString& name) const;

    // The entry's bytes, or none with *problem saying what is wrong with its data. An entry is
    // inflated once; reading it again shares those bytes.
    std::optional<QByteArray> read(const QString& name, QString* problem) const;

private:
    void readDirectory();
    void refuse(const QString& problem);

    QByteArray bytes_;
    QString problem_;
    std::vector<ZipEntry> entries_;
    QHash<QString, int> index_;
    mutable QHash<QString, QByteArray> inflated_;
};
