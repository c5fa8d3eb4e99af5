/*
 * Tests startProgram, which starts the program at a path and returns 0 or an errno value. It must
 * return without waiting for the program to finish, and report ENOENT, EACCES or ENOEXEC for a
 * missing, non-executable or unrunnable file. A starter set through ProgramStartSeam must receive
 * the call instead of the system. The programs are small shell scripts written into a temporary
 * directory and given owner-only permissions.
 */
#include "platform/ProgramStart.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

namespace {

// QVERIFY returns from this void helper when it fails, so a file that cannot be opened is never
// written or given its permissions.
void writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

const QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QFile::Permissions Plain = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

// The system's own start, with small scripts of the test's in place of real programs.
class TestProgramStart : public QObject {
    Q_OBJECT

private slots:
    void startsWithoutWaiting();
    void failureGivesTheErrorNumber_data();
    void failureGivesTheErrorNumber();
    void seamIsAskedInstead();
};

void TestProgramStart::startsWithoutWaiting()
{
    QTemporaryDir dir;
    const QByteArray go = QFile::encodeName(dir.filePath("go"));
    const QByteArray marker = QFile::encodeName(dir.filePath("ran"));
    // The program waits for a word from the test, which it only gets once the start has returned.
    writeFile(dir.filePath("prog.exe"),
              "#!/bin/sh\nwhile [ ! -e '" + go + "' ]; do sleep 0.05; done\necho \"$0\" > '" + marker + "'\n",
              Executable);
    // The script loops until the go file exists, and the test writes that file only after
    // startProgram has returned 0. A start that waited for the program would never return.
    QCOMPARE(startProgram(dir.filePath("prog.exe"), 1), 0);
    writeFile(go, "", Plain);
    // The marker holds the script's $0, so the comparison below also checks that the program was
    // started under exactly the path given.
    QTRY_VERIFY(QFileInfo(marker).size() > 0);
    QFile ran(marker);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(ran.readAll().trimmed(), QFile::encodeName(dir.filePath("prog.exe")));
}

void TestProgramStart::failureGivesTheErrorNumber_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("executable");
    QTest::addColumn<int>("error");
    // An empty content means no file is written at all, so nothing exists at the path to be
    // started.
    QTest::newRow("missing") << QByteArray() << false << ENOENT;
    QTest::newRow("not allowed to run") << QByteArray("#!/bin/sh\n") << false << EACCES;
    // Marked executable but neither a script with #! nor a known binary, so the system refuses to
    // run it with ENOEXEC.
    QTest::newRow("not a program") << QByteArray("\x01\x02 just bytes") << true << ENOEXEC;
}

void TestProgramStart::failureGivesTheErrorNumber()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(int, error);
    QTemporaryDir dir;
    if (!content.isEmpty())
        writeFile(dir.filePath("prog.exe"), content, executable ? Executable : Plain);
    QCOMPARE(startProgram(dir.filePath("prog.exe"), 1), error);
}

void TestProgramStart::seamIsAskedInstead()
{
    QStringList asked;
    // The lambda captures asked by reference, so it must be removed before this function returns.
    ProgramStartSeam::setStarter([&](const QString& path, int) {
        asked << path;
        return 0;
    });
    QCOMPARE(startProgram("/nowhere/prog.exe", 1), 0);
    // Reset comes before the comparison, so a failing QCOMPARE, which returns at once, cannot
    // leave the fake starter in place for later tests.
    ProgramStartSeam::reset();
    QCOMPARE(asked, QStringList{"/nowhere/prog.exe"});
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
