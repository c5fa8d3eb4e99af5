// Replacing a file whole or not at all, a full disk included.
#include "fixtures/FileSizeLimit.h"
#include "store/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// A file that cannot be opened reads as an empty array.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QVERIFY returns only from this helper, so a failure marks the test failed while the caller
    // carries on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestSafeSave : public QObject {
    Q_OBJECT

private slots:
    void replacesWholeOrNotAtAll_data();
    void replacesWholeOrNotAtAll();
    void movedFileTakesThePlaceAndItsRights();
};

void TestSafeSave::replacesWholeOrNotAtAll_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit"); // the largest file the disk takes; 0 for no limit
    // Small enough to stay in the file's buffer until the end: the failure comes with the last flush.
    QTest::newRow("buffered, disk full") << false << 1000 << 100;
    // The bytes are many more than the buffered case's, so the disk-full failure comes while
    // writing instead of at the final flush.
    QTest::newRow("written at once, disk full") << false << 100000 << 100;
    // The limit lies 100 bytes past one mebibyte, so the failure comes only after most of the copy
    // is written.
    QTest::newRow("copied in pieces, disk full") << true << (1 << 20) + 1000 << (1 << 20) + 100;
    QTest::newRow("buffered") << false << 1000 << 0;
    QTest::newRow("copied in pieces") << true << 3000000 << 0;
}

void TestSafeSave::replacesWholeOrNotAtAll()
{
    QFETCH(bool, copy);
    QFETCH(int, size);
    QFETCH(int, limit);
    QTemporaryDir dir;
    const QString path = dir.filePath("export.csv");
    const QString source = dir.filePath("source");
    const QByteArray old = "the earlier export\n";
    QByteArray bytes(size, 'n');
    // Stamps a letter every 4096 bytes so that a dropped or misplaced block changes the contents;
    // byte 8192, for instance, gets 'c'.
    for (int i = 0; i < size; i += 4096)
        bytes[i] = char('a' + i / 4096 % 26);
    writeFile(path, old);
    if (copy)
        writeFile(source, bytes);

    std::optional<SaveError> error;
    {
        // The size limit lasts only for this block, so the checks after it run without it.
        std::optional<FileSizeLimit> full;
        if (limit > 0)
            full.emplace(limit);
        try {
            if (copy)
                saveFileCopy(path, source);
            else
                saveFile(path, bytes);
        } catch (const SaveError& e) {
            error = e;
        }
    }
    // Hidden files are listed too, so any leftover temporary file fails the check.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             copy ? QStringList({"export.csv", "source"}) : QStringList{"export.csv"}); // no temporary left
    if (limit == 0) {
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        QCOMPARE(readFile(path), bytes);
        return;
    }
    QVERIFY(error);
    // The expected cause is the system's text for a file grown too large, which is what a write
    // past the limit reports.
    const QString cause = QString::fromLocal8Bit(std::strerror(EFBIG));
    QCOMPARE(error->cause(), cause);
    QVERIFY2(error->message().contains(path) && error->message().contains(cause), qPrintable(error->message()));
    // After the failure the earlier export must still be there, unchanged.
    QCOMPARE(readFile(path), old);
}

void TestSafeSave::movedFileTakesThePlaceAndItsRights()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("veldra.DAT");
    QVERIFY(QDir(dir.path()).mkdir("work"));
    const QString built = dir.filePath("work/veldra.DAT");
    writeFile(path, "the earlier bank");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    writeFile(built, "the new bank");
    // The built file is moved into place, not copied, so it must be gone afterwards.
    saveFileMoved(path, built);
    QCOMPARE(readFile(path), QByteArray("the new bank"));
    QVERIFY(!QFile::exists(built));
    QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions(QFile::ReadGroup));

    // Nothing to move: the file stays as it was.
    QVERIFY_THROWS_EXCEPTION(SaveError, saveFileMoved(path, built));
    // A move with no source throws and leaves the existing file as it was.
    QCOMPARE(readFile(path), QByteArray("the new bank"));
}

QTEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safesave.moc"
