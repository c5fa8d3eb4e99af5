/*
 * Checks the zip reader against archives assembled byte by byte, and the zip writer by reading
 * back what it writes. TestEntry and TestEnd describe each local header, central record and end
 * record. Their optional fields let one value disagree with the data. zipBytes lays out the
 * entries, then the central directory, then the end record. Rows check that good archives list and
 * read their entries, that bad ones are refused whole when opened, that sizes past the limits are
 * refused before inflating, and that data lying about itself fails only when read.
 */
#include "formats/ZipArchive.h"
#include "formats/ZipWriter.h"
#include "store/Error.h"

#include <QtTest>

#include <optional>

namespace {

// Every archive here is put together byte by byte, so that each can lie in the one way a row wants.
struct TestEntry {
    QByteArray name;
    QByteArray content;
    int method = 8; // deflated from content; 0 stores it; any other is only declared
    quint16 flags = 0;
    std::optional<quint32> declaredSize; // the content's own size when unset
    std::optional<quint32> compressedSize; // the data's own size when unset
    QByteArray centralExtra;             // the central header's extra field
    std::optional<quint32> crc;          // the content's own CRC when unset
    std::optional<QByteArray> data;      // the bytes stored, when they are to differ from what method gives
    // The name in the local header, which is the central name when unset, so a row can make the
    // two names disagree.
    std::optional<QByteArray> localName;
    // Written into the central record as the disk the entry starts on.
    quint16 startDisk = 0;
};

struct TestEnd {
    // Written twice in the end record, as this disk's number and as the disk the directory starts
    // on.
    quint16 disk = 0;
    // The count of records on this disk, which is the full count when unset.
    std::optional<quint16> entriesHere;
    bool zip64Locator = false; // pointing at the start of the archive, where no Zip64 end record is
    QByteArray comment;
    // The total count of records, which is the full count when unset. Setting it together with
    // entriesHere can make the end record count fewer records than the directory holds.
    std::optional<quint16> total;
};

void put16(QByteArray& out, quint32 v)
{
    // Fields are little-endian, low byte first, and only the low 16 bits of v are written.
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 v)
{
    // Low half first, which gives the four bytes in little-endian order.
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// CRC-32 worked out bit by bit, apart from the one the code under test uses.
quint32 crcOf(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise. So the reflected
        // polynomial is XORed in only after a one bit is shifted out. Starting from all ones and
        // inverting at the end gives the standard CRC-32, for which "123456789" yields 0xCBF43926.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Raw deflate: qCompress's zlib stream without its length prefix, zlib header and checksum.
QByteArray rawDeflate(const QByteArray& bytes)
{
    const QByteArray z = qCompress(bytes, 9);
    // The 4-byte length and the 2-byte header make 6 bytes off the front, and the 4-byte Adler-32
    // comes off the back, 10 bytes in all.
    return z.mid(6, z.size() - 10);
}

QByteArray zipBytes(const std::vector<TestEntry>& entries, const TestEnd& end = TestEnd())
{
    QByteArray out;
    QByteArray directory;
    for (const TestEntry& e : entries) {
        // Method 12 or 77 without data would store the plain content.
        const QByteArray data = e.data ? *e.data : e.method == 8 ? rawDeflate(e.content) : e.content;
        // These are the fields from version needed through name length that both headers share.
        // Both take their values from the same entry, so they agree unless a row sets localName.
        auto header = [&](QByteArray& h, const QByteArray& name) {
            put16(h, 20);
            put16(h, e.flags);
            put16(h, quint32(e.method));
            put32(h, 0); // time and date
            put32(h, e.crc.value_or(crcOf(e.content)));
            put32(h, e.compressedSize.value_or(quint32(data.size())));
            put32(h, e.declaredSize.value_or(quint32(e.content.size())));
            put16(h, quint32(name.size()));
        };
        // The central record holds its signature and version made by, then the shared fields,
        // extra length, comment length 0, start disk, and internal and external attributes of 0.
        // Last comes the offset of the local header, which is out's size just before that header
        // is written.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        header(directory, e.name);
        put16(directory, quint32(e.centralExtra.size()));
        put16(directory, 0);
        put16(directory, e.startDisk);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, quint32(out.size()));
        directory += e.name + e.centralExtra;
        // The local header has no extra field. A localName changes both its name length and its
        // name.
        put32(out, 0x04034b50);
        const QByteArray localName = e.localName.value_or(e.name);
        header(out, localName);
        put16(out, 0);
        out += localName + data;
    }
    // The directory begins where the last entry's data ends, and the end record gives this offset
    // and the directory's size.
    const quint32 offset = quint32(out.size());
    out += directory;
    // The locator gives disk 0 for the Zip64 end record, then its 64-bit offset as two 32-bit
    // zeros, then one disk in all. It therefore points at the archive's first bytes, which are a
    // local header.
    if (end.zip64Locator) {
        put32(out, 0x07064b50);
        put32(out, 0);
        put32(out, 0);
        put32(out, 0);
        put32(out, 1);
    }
    // With no comment, these 22 bytes are the last of the archive, a figure the limit rows count
    // on.
    put32(out, 0x06054b50);
    put16(out, end.disk);
    put16(out, end.disk);
    put16(out, end.entriesHere.value_or(quint16(entries.size())));
    put16(out, end.total.value_or(quint16(entries.size())));
    put32(out, quint32(directory.size()));
    put32(out, offset);
    put16(out, quint32(end.comment.size()));
    return out + end.comment;
}

// Bytes that deflating cannot shrink, as a picture's mostly are.
QByteArray noise(int size)
{
    QByteArray bytes;
    quint32 seed = 12345;
    // The fixed seed gives the same bytes on every run. Only the top byte of each step is kept,
    // because the low bits of such a generator repeat after short periods.
    for (int i = 0; i < size; ++i) {
        seed = seed * 1103515245 + 12345;
        bytes.append(char(seed >> 24));
    }
    return bytes;
}

// This makes a deflated entry whose headers are true to its content, and rows change fields of the
// copy to make one lie.
TestEntry entry(const QByteArray& name, const QByteArray& content = "content")
{
    TestEntry e;
    e.name = name;
    e.content = content;
    return e;
}

} // namespace

class TestZipArchive : public QObject {
    Q_OBJECT

private slots:
    void readsWhatItHolds_data();
    void readsWhatItHolds();
    void anEntryIsInflatedOnce();
    void refusals_data();
    void refusals();
    void bombsAreRefusedBeforeInflating_data();
    void bombsAreRefusedBeforeInflating();
    void damagedData_data();
    void damagedData();
    void writtenArchivesReadBack();
    void archivesPastTheLimitAreRefused_data();
    void archivesPastTheLimitAreRefused();
};

void TestZipArchive::readsWhatItHolds_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");

    TestEntry stored = entry("a.txt", "stored as it is");
    stored.method = 0;
    QTest::newRow("stored") << zipBytes({stored}) << "a.txt" << QByteArray("stored as it is") << QStringList{"a.txt"};
    const QByteArray text = QByteArray("line of text\n").repeated(500);
    QTest::newRow("deflated") << zipBytes({entry("items/one.xml", text)}) << "items/one.xml" << text
                              << QStringList{"items/one.xml"};
    TestEntry empty = entry("empty.txt", QByteArray());
    empty.method = 0;
    QTest::newRow("empty entry") << zipBytes({empty}) << "empty.txt" << QByteArray() << QStringList{"empty.txt"};
    // entries() keeps each name's bytes, while read finds items\two.xml under items/two.xml. The
    // folder entry items/ is listed, yet contains("items") is false, as the end of
    // readsWhatItHolds checks.
    QTest::newRow("folders, back slashes and ./ in names")
        << zipBytes({entry("items/"), entry("items\\two.xml", "two"), entry("./top.xml", "top")})
        << "items/two.xml" << QByteArray("two") << QStringList{"items/", "items\\two.xml", "./top.xml"};
    QTest::newRow("a UTF-8 name") << zipBytes({entry("bilder/Übersicht.png", "png")}) << "bilder/Übersicht.png"
                                  << QByteArray("png") << QStringList{"bilder/Übersicht.png"};
    // The byte 0xE9 is not valid UTF-8 and no UTF-8 flag is set, so the name is expected as
    // Latin-1. The name in the row above, also unflagged, is read as UTF-8.
    QTest::newRow("a Latin-1 name") << zipBytes({entry("caf\xe9.png", "png")}) << "café.png" << QByteArray("png")
                                    << QStringList{"café.png"};
    TestEnd commented;
    commented.comment = "made by hand";
    // The comment means the end record is not the archive's last bytes, so the reader has to find
    // it in front of the comment.
    QTest::newRow("a comment after the end record")
        << zipBytes({entry("a.txt", "x")}, commented) << "a.txt" << QByteArray("x")
        << QStringList{"a.txt"};
    // With no entries, read fails with a message naming the entry asked for, as the test checks.
    QTest::newRow("an archive without entries") << zipBytes({}) << "a.txt" << QByteArray() << QStringList();
    TestEntry zip64 = entry("big.xml", "sizes elsewhere");
    zip64.method = 0;
    // Both 32-bit sizes are 0xFFFFFFFF, so the real sizes must come from the Zip64 field. That
    // field follows a one-byte field under another id. It has id 1 and length 16 and holds both
    // sizes as 64-bit values of 15, the length of "sizes elsewhere", each written low half first.
    zip64.declaredSize = 0xFFFFFFFF;
    zip64.compressedSize = 0xFFFFFFFF;
    put16(zip64.centralExtra, 0x5455); // another extra field first, as archivers write them
    put16(zip64.centralExtra, 1);
    zip64.centralExtra.append('x');
    put16(zip64.centralExtra, 0x0001);
    put16(zip64.centralExtra, 16);
    for (int k = 0; k < 2; ++k) {
        put32(zip64.centralExtra, 15);
        put32(zip64.centralExtra, 0);
    }
    QTest::newRow("Zip64 sizes in the extra field")
        << zipBytes({zip64}) << "big.xml" << QByteArray("sizes elsewhere") << QStringList{"big.xml"};
}

void TestZipArchive::readsWhatItHolds()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QVERIFY(looksLikeZip(zip));
    const ZipArchive archive(zip);
    QCOMPARE(archive.problem(), QString());
    QStringList got;
    for (const ZipEntry& e : archive.entries())
        got << e.name;
    QCOMPARE(got, names);
    QString problem;
    const std::optional<QByteArray> bytes = archive.read(name, &problem);
    if (names.isEmpty()) {
        QCOMPARE(bytes, std::nullopt);
        QCOMPARE(problem, QString("the archive holds no entry \"a.txt\""));
        return;
    }
    QVERIFY2(bytes, qPrintable(problem));
    QCOMPARE(*bytes, content);
    // A folder named without its trailing slash is no entry.
    QVERIFY(!archive.contains("items"));
}

void TestZipArchive::anEntryIsInflatedOnce()
{
    // A package may name one picture from thousands of items; they share one copy of its bytes.
    const ZipArchive archive(zipBytes({entry("pic.png", noise(100000))}));
    QString problem;
    const std::optional<QByteArray> first = archive.read("pic.png", &problem);
    const std::optional<QByteArray> second = archive.read("pic.png", &problem);
    QVERIFY(first && second);
    // Equal bytes would not prove it: isSharedWith shows the second read returned the same buffer,
    // so the archive keeps what it inflated.
    QVERIFY(first->isSharedWith(*second));
}

void TestZipArchive::refusals_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("problem");

    const QString absolute = "the entry \"%1\" has an absolute path";
    const QString climbs = "the entry \"%1\" climbs out of the archive with \"..\"";
    // ok.xml comes first, yet the whole archive is refused. A refusal leaves entries() empty, as
    // refusals checks.
    QTest::newRow("absolute") << zipBytes({entry("ok.xml"), entry("/etc/cron.d/job")})
                              << absolute.arg("/etc/cron.d/job");
    QTest::newRow("absolute, back slash") << zipBytes({entry("\\windows\\x.dll")}) << absolute.arg("\\windows\\x.dll");
    QTest::newRow("drive letter") << zipBytes({entry("C:/pictures/a.png")}) << absolute.arg("C:/pictures/a.png");
    // A drive letter counts as absolute even with no slash after the colon.
    QTest::newRow("drive letter, no slash") << zipBytes({entry("c:a.png")}) << absolute.arg("c:a.png");
    QTest::newRow("climbs out") << zipBytes({entry("../a.png")}) << climbs.arg("../a.png");
    // a/b/../../.. climbs three levels from two, one past the top. In the next row, back slashes
    // count as separators.
    QTest::newRow("climbs out further in") << zipBytes({entry("a/b/../../../c.png")}) << climbs.arg("a/b/../../../c.png");
    QTest::newRow("climbs out, back slashes") << zipBytes({entry("a\\..\\..\\c.png")}) << climbs.arg("a\\..\\..\\c.png");
    QTest::newRow("no name") << zipBytes({entry("")}) << "an entry has no name";
    QTest::newRow("twice") << zipBytes({entry("a.xml"), entry("b.xml"), entry("./a.xml")})
                           << "the entry \"./a.xml\" is in it twice";

    TestEntry encrypted = entry("secret.xml");
    // Bit 0 of the flags marks the entry encrypted, and 0x0041 sets bit 6 as well. Together with
    // method 99 in the AES row, all three get the same message.
    encrypted.flags = 0x0001;
    QTest::newRow("encrypted") << zipBytes({encrypted}) << "the entry \"secret.xml\" is encrypted, which is not read";
    TestEntry strong = entry("secret.xml");
    strong.flags = 0x0041;
    QTest::newRow("strong encryption") << zipBytes({strong})
                                       << "the entry \"secret.xml\" is encrypted, which is not read";
    TestEntry aes = entry("secret.xml");
    aes.method = 99;
    aes.data = QByteArray("opaque");
    QTest::newRow("AES") << zipBytes({aes}) << "the entry \"secret.xml\" is encrypted, which is not read";
    TestEntry bzip2 = entry("a.xml");
    bzip2.method = 12;
    bzip2.data = QByteArray("BZh9");
    QTest::newRow("bzip2") << zipBytes({bzip2})
                           << "the entry \"a.xml\" is compressed with bzip2 (method 12); only stored and deflated "
                              "entries are read";
    TestEntry odd = entry("a.xml");
    odd.method = 77;
    odd.data = QByteArray("?");
    QTest::newRow("unknown method") << zipBytes({odd})
                                    << "the entry \"a.xml\" is compressed with an unknown compression (method 77); "
                                       "only stored and deflated entries are read";

    // Every sign of a multi-disk archive gets this one message: a nonzero disk number, fewer
    // entries on this disk than in all, or an entry starting on another disk.
    const QString disks = "it spans several disks (a split archive), which is not read: join it into one zip";
    TestEnd secondDisk;
    secondDisk.disk = 1;
    TestEnd partly;
    partly.entriesHere = 1;
    QTest::newRow("second disk") << zipBytes({entry("a.xml")}, secondDisk) << disks;
    QTest::newRow("entries on other disks") << zipBytes({entry("a.xml"), entry("b.xml")}, partly) << disks;
    TestEntry elsewhere = entry("a.xml");
    elsewhere.startDisk = 2;
    QTest::newRow("an entry starting on another disk") << zipBytes({elsewhere}) << disks;
    // The marker a split archive starts with is followed by only the first 40 bytes of a one-entry
    // archive, so there is no end record to find. looksLikeZip in refusals still takes it as a
    // zip.
    QTest::newRow("first part of a split archive")
        << QByteArray("PK\x07\x08") + zipBytes({entry("a.xml")}).left(40)
        << "it has no central directory at its end: it is cut short, or one part of an archive split over several "
           "files";

    TestEnd locator;
    locator.zip64Locator = true;
    QTest::newRow("Zip64 locator pointing to no end record")
        << zipBytes({entry("a.xml")}, locator)
        << "it is damaged: its Zip64 end record is not where its locator points";
    TestEntry huge = entry("a.xml");
    huge.declaredSize = 0xFFFFFFFF;
    // 0xFFFFFFFF as the uncompressed size calls for a Zip64 field that the entry does not have.
    QTest::newRow("Zip64 sizes without the extra field")
        << zipBytes({huge}) << "it is damaged: the headers of the entry \"a.xml\" do not add up";
    TestEnd wrapped;
    wrapped.entriesHere = 1;
    wrapped.total = 1;
    // Both counts say 1, though the directory, whose size the end record gives, holds two records.
    QTest::newRow("a count that leaves entries out")
        << zipBytes({entry("a.xml"), entry("b.xml")}, wrapped) << "it is damaged: its central directory is broken";

    TestEntry renamed = entry("a.xml");
    renamed.localName = QByteArray("b.xml");
    QTest::newRow("local header names another entry")
        << zipBytes({renamed}) << "it is damaged: the headers of the entry \"a.xml\" do not add up";
    TestEntry shortStored = entry("a.xml", "twelve bytes");
    shortStored.method = 0;
    // A stored entry's two sizes must match, and here 12 bytes of data face a declared 20.
    shortStored.declaredSize = 20;
    QTest::newRow("stored entry of another size")
        << zipBytes({shortStored}) << "it is damaged: the headers of the entry \"a.xml\" do not add up";
    QByteArray cut = zipBytes({entry("a.xml", QByteArray("text ").repeated(50))});
    // The local header and name take 35 bytes, so removing bytes 40 to 49 cuts the deflated data.
    // The end record still gives the old directory offset and size, which now reach 10 bytes past
    // the archive's end.
    cut.remove(40, 10);
    QTest::newRow("bytes missing before the directory") << cut
                                                        << "it is damaged: its central directory lies outside the "
                                                           "archive";
    // Removing 5 bytes cuts into the 22-byte end record, so no whole end record remains.
    QTest::newRow("cut short") << zipBytes({entry("a.xml")}).chopped(5)
                               << "it has no central directory at its end: it is cut short, or one part of an "
                                  "archive split over several files";
}

void TestZipArchive::refusals()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, problem);
    // Every row still looks like a zip by its first bytes. The fault must therefore be found by
    // opening the archive.
    QVERIFY(looksLikeZip(zip));
    const ZipArchive archive(zip);
    QCOMPARE(archive.problem(), problem);
    QVERIFY(archive.entries().empty());
    QString why;
    QCOMPARE(archive.read("a.xml", &why), std::nullopt);
    QCOMPARE(why, problem);
}

void TestZipArchive::bombsAreRefusedBeforeInflating_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("problem");

    // Declared sizes only: nothing of this is ever inflated.
    TestEntry big = entry("big.bin", "x");
    // 0x7FFFFFFF bytes is one byte short of 2048 MB, and the message rounds it to 2048, past the
    // 1024 MB limit.
    big.declaredSize = 0x7FFFFFFF;
    QTest::newRow("past 1 GB in one entry") << zipBytes({big})
                                            << "its entries would inflate to 2048 MB, past the 1024 MB an archive may "
                                               "hold";
    TestEntry part = entry("part.bin", "x");
    // 0x30000000 is 768 MB, so each entry alone is within the limit but the two together, 1536 MB,
    // are not.
    part.declaredSize = 0x30000000;
    TestEntry part2 = part;
    part2.name = "part2.bin";
    QTest::newRow("past 1 GB in all") << zipBytes({part, part2})
                                      << "its entries would inflate to 1536 MB, past the 1024 MB an archive may hold";
    // A mebibyte of zeros deflates to a small part of itself. The expected ratio is 1048576
    // divided by the whole archive's size, rounded down, far past 100.
    TestEntry zeros = entry("zeros.bin", QByteArray(1 << 20, '\0'));
    const QByteArray ratioZip = zipBytes({zeros});
    QTest::newRow("past 100 times its size")
        << ratioZip
        << QString("its entries would inflate to %1 times its own size, past the 100 times an archive may")
               .arg((1 << 20) / ratioZip.size());
}

void TestZipArchive::bombsAreRefusedBeforeInflating()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, problem);
    // The problem is found when the archive is opened, from the directory alone.
    QCOMPARE(ZipArchive(zip).problem(), problem);
}

void TestZipArchive::damagedData_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("problem");

    // The directory is sound and within the limits; the data is not what it declares.
    TestEntry liar = entry("bomb.xml", QByteArray(1 << 20, '\0'));
    // A mebibyte of zeros is declared as 1000 bytes, which keeps the ratio within the limit.
    // Inflating has to stop once output passes 1000 bytes, which the message names.
    liar.declaredSize = 1000;
    QTest::newRow("inflates past its declared size")
        << zipBytes({liar}) << "the entry \"bomb.xml\" inflates past the 1000 bytes it declares";
    TestEntry shorter = entry("a.xml", "abc");
    shorter.declaredSize = 10;
    // Three bytes against a declared 10 can show only once the data has ended.
    QTest::newRow("inflates to less than declared")
        << zipBytes({shorter}) << "the entry \"a.xml\" is damaged: it inflates to 3 bytes, not the 10 it declares";
    TestEntry crc = entry("a.xml", "some text");
    // Flipping the lowest bit makes the CRC wrong while every size still agrees. The stored row
    // after it shows the check is made without inflating as well.
    crc.crc = crcOf("some text") ^ 1;
    QTest::newRow("CRC mismatch, deflated")
        << zipBytes({crc}) << "the entry \"a.xml\" is damaged: its data does not match its CRC";
    TestEntry storedCrc = crc;
    storedCrc.method = 0;
    QTest::newRow("CRC mismatch, stored")
        << zipBytes({storedCrc}) << "the entry \"a.xml\" is damaged: its data does not match its CRC";
    TestEntry cut = entry("a.xml", QByteArray("words and more words ").repeated(40));
    // Only the first 10 deflated bytes are stored, and the compressed size is taken from them, so
    // the headers agree while the deflate stream stops early.
    cut.data = rawDeflate(cut.content).left(10);
    QTest::newRow("deflate data cut short") << zipBytes({cut}) << "the entry \"a.xml\" is damaged: its data ends early";
    TestEntry garbage = entry("a.xml", "abc");
    // 0xFF sets both block-type bits of the first deflate block header, which is the reserved type
    // the message names.
    garbage.data = QByteArray("\xff\xff\xff\xff");
    QTest::newRow("no deflate data") << zipBytes({garbage}) << "the entry \"a.xml\" is damaged: invalid block type";
}

void TestZipArchive::damagedData()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, problem);
    const ZipArchive archive(zip);
    // The archive opens with no problem, and the fault appears only when its one entry is read.
    QCOMPARE(archive.problem(), QString());
    const QString name = archive.entries().at(0).name;
    QString got;
    QCOMPARE(archive.read(name, &got), std::nullopt);
    QCOMPARE(got, problem);
}

void TestZipArchive::writtenArchivesReadBack()
{
    // The second name needs UTF-8, and the writer is expected to keep the files' order in
    // entries().
    const std::vector<CompanionFile> files{{"imsmanifest.xml", QByteArray("<manifest/>\n").repeated(100)},
                                           {"pictures/Übersicht.png", noise(5000)},
                                           {"empty.txt", QByteArray()}};
    const QByteArray zip = zipArchive(files);
    QString problem;
    // The written archive opens with its first local header.
    QVERIFY(zip.startsWith("PK\x03\x04"));
    const ZipArchive archive(zip);
    QCOMPARE(archive.problem(), QString());
    QCOMPARE(archive.entries().size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        QCOMPARE(archive.entries()[i].name, files[i].path);
        const std::optional<QByteArray> bytes = archive.read(files[i].path, &problem);
        QVERIFY2(bytes, qPrintable(problem));
        QCOMPARE(*bytes, files[i].bytes);
        // The writer's CRC is checked against crcOf, which is worked out apart from it.
        QCOMPARE(archive.entries()[i].crc, crcOf(files[i].bytes));
    }
    // Text is deflated; noise, which deflating would only grow, is stored.
    QCOMPARE(archive.entries()[0].method, 8);
    QCOMPARE(archive.entries()[1].method, 0);

    // A picture of one colour deflates a thousandfold, past what a reader takes from an archive: it is
    // stored rather than written into a package that reads as a bomb.
    const QByteArray plain(4 << 20, '\x7f');
    // Four mebibytes of one byte would inflate past the 100 times a reader allows, so reading back
    // succeeds only if the writer stored them.
    const ZipArchive flat(zipArchive({{"pictures/blank.bmp", plain}}));
    QCOMPARE(flat.problem(), QString());
    QCOMPARE(flat.read("pictures/blank.bmp", &problem), std::optional<QByteArray>(plain));

    // More files than the plain end record can count: a package of 70,000 questions has that many.
    std::vector<CompanionFile> many;
    // 70,000 is past 65,535, the most the plain end record's 16-bit count can hold. The reader can
    // list all of them only if the writer gives the count another way.
    for (int i = 0; i < 70000; ++i)
        many.push_back({QString("items/item%1.xml").arg(i), QByteArray::number(i)});
    const ZipArchive large(zipArchive(many));
    QCOMPARE(large.problem(), QString());
    QCOMPARE(large.entries().size(), many.size());
    QCOMPARE(large.read("items/item69999.xml", &problem), std::optional<QByteArray>("69999"));
}

void TestZipArchive::archivesPastTheLimitAreRefused_data()
{
    QTest::addColumn<quint64>("limit");
    QTest::addColumn<bool>("written");
    // Two stored entries of noise and their directory: 2 * (30 + 5 + 1000) + 2 * (46 + 5) + 22 bytes.
    const quint64 whole = 2 * (30 + 5 + 1000) + 2 * (46 + 5) + 22;
    // A limit of 2195 lets all 2194 bytes through, one byte below it.
    QTest::newRow("the whole archive below the limit") << whole + 1 << true;
    // A limit of 2172 stops just before the end record.
    QTest::newRow("the end records past it") << whole - 22 << false;
    // A limit of 2144 falls inside the second central record, which runs from 2121 to 2172.
    QTest::newRow("the directory past it") << whole - 50 << false;
    // A limit of 1100 falls inside the second entry, which runs from 1035 to 2070.
    QTest::newRow("the second entry past it") << quint64(1100) << false;
    // A limit of 1000 falls inside the first entry, which ends at 1035.
    QTest::newRow("the first entry past it") << quint64(1000) << false;
}

void TestZipArchive::archivesPastTheLimitAreRefused()
{
    QFETCH(quint64, limit);
    QFETCH(bool, written);
    const std::vector<CompanionFile> files{{"a.png", noise(1000)}, {"b.png", noise(1000)}};
    QString message;
    QByteArray zip;
    try {
        // A limit the archive would pass makes zipArchive throw, and zip then stays the empty
        // array it was declared as.
        zip = zipArchive(files, limit);
    } catch (const VeldraError& e) {
        message = e.message();
    }
    if (written) {
        QCOMPARE(message, QString());
        // The written archive is exactly whole bytes, one under the limit.
        QCOMPARE(quint64(zip.size()), limit - 1);
        QCOMPARE(ZipArchive(zip).problem(), QString());
    } else {
        // Nothing of a refused archive is returned, not even the part that fit.
        QVERIFY(zip.isEmpty());
        QVERIFY2(message.contains("more than a zip package holds"), qPrintable(message));
    }
}

QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
