// The update of the user's bank killed at each of its writes, one at a time: what it leaves is the
// state before the update or the one after it, and the next start completes the update. The kills
// are made by strace's fault injection on the update run as a process of its own.
#include "fixtures/BankNotes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace {

// Every call that changes a file or a folder.
const QStringList WriteCalls{"write",     "pwrite64",  "writev",          "pwritev",  "rename", "renameat", "renameat2",
                             "link",      "linkat",    "unlink",          "unlinkat", "mkdir",  "mkdirat",  "rmdir",
                             "ftruncate", "fallocate", "copy_file_range", "sendfile", "fsync",  "fdatasync"};

const BankNotes NotesBefore{{5, "on five"}, {6, "on six"}, {10, "on ten"}, {20, "on twenty"}};
// Question 5 removed, those after it one lower, question 10's text corrected.
const BankNotes NotesAfter{{5, "on six"}, {19, "on twenty"}};

QByteArray fileDigest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
                                       : QByteArray();
}

QByteArray stampIn(const QString& data)
{
    QFile f(QDir(data).filePath("veldra.stamp"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

void copyFiles(const QString& from, const QString& to)
{
    QVERIFY(QDir().mkpath(to));
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
}

struct Run {
    int exitCode = 0;
    QString output;
};

Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// How often the update makes each of the write calls, from a trace of one whole run.
std::map<QString, int> writeCallCounts(const QString& program, const QString& data, const QString& trace)
{
    const Run traced =
        run("strace", {"-o", trace, "-e", "trace=" + WriteCalls.join(','), UPDATE_PROGRAM, program, data});
    std::map<QString, int> counts;
    if (traced.exitCode != 0)
        return counts;
    QFile log(trace);
    if (!log.open(QIODevice::ReadOnly))
        return counts;
    while (!log.atEnd()) {
        const QString line = QString::fromUtf8(log.readLine());
        const QString call = line.section('(', 0, 0);
        if (WriteCalls.contains(call))
            ++counts[call];
    }
    return counts;
}

// A before-update folder is only ever seen whole: the previous bank with every note, and the list
// of the notes that the new bank did not take.
void checkKeptAside(const QString& folder)
{
    QCOMPARE(notesIn(QDir(folder).filePath("veldra.DAT")), NotesBefore);
    QFile list(QDir(folder).filePath("notes.txt"));
    QVERIFY2(list.open(QIODevice::ReadOnly), qPrintable(folder));
    const QString text = QString::fromUtf8(list.readAll());
    QVERIFY2(text.contains("on five") && text.contains("on ten") && !text.contains("on six"), qPrintable(text));
}

QStringList keptAside(const QString& data)
{
    QStringList folders;
    for (const QString& name : QDir(data).entryList({"before-update-*"}, QDir::Dirs))
        folders << QDir(data).filePath(name);
    return folders;
}

} // namespace

class TestUpdateFaults : public QObject {
    Q_OBJECT

private slots:
    void killedAtEachWrite();
};

void TestUpdateFaults::killedAtEachWrite()
{
    if (QStandardPaths::findExecutable("strace").isEmpty())
        QSKIP("strace is needed to kill the update at its writes");
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QDir root(work.path());
    const QString before = root.filePath("before");
    ProgramFolder oldProgram;
    oldProgram.writeBank(questionsWithTexts(numberedTexts(20)));
    QVERIFY2(run(UPDATE_PROGRAM, {oldProgram.path(), before}).output.contains("done"), "no first copy");
    writeNotes(QDir(before).filePath("veldra.DAT"), NotesBefore);
    const QByteArray bankBefore = fileDigest(QDir(before).filePath("veldra.DAT"));
    const QByteArray stampBefore = stampIn(before);
    ProgramFolder newProgram;
    newProgram.writeBank(questionsWithTexts(numberedTexts(20, {5}, {10})));
    const QByteArray stampAfter = fileDigest(newProgram.file("veldra.DAT"));

    const QString traced = root.filePath("traced");
    copyFiles(before, traced);
    const std::map<QString, int> counts = writeCallCounts(newProgram.path(), traced, root.filePath("trace"));
    if (counts.empty())
        QSKIP("strace cannot trace the update here");
    QVERIFY(counts.count("rename"));

    int kills = 0;
    for (const auto& [call, count] : counts)
        for (int n = 1; n <= count; ++n) {
            const QString point = QString("%1 #%2").arg(call).arg(n);
            const QString data = root.filePath(QString("%1-%2").arg(call).arg(n));
            copyFiles(before, data);
            const Run killed = run("strace", {"-o", "/dev/null", "-e", "trace=" + call, "-e",
                                              QString("inject=%1:signal=SIGKILL:when=%2").arg(call).arg(n),
                                              UPDATE_PROGRAM, newProgram.path(), data});
            if (killed.output.contains("done"))
                continue; // the call came from elsewhere this time (a library's own)
            ++kills;

            // As it was, or as intended; the stamp comes last.
            const QString bank = QDir(data).filePath("veldra.DAT");
            const bool updated = textOf(bank, 9) == "q10 (corrected)";
            if (updated) {
                QVERIFY2(notesIn(bank) == NotesAfter, qPrintable(point));
                QVERIFY2(!keptAside(data).isEmpty(), qPrintable(point + ": the notes were not kept aside first"));
            } else {
                QVERIFY2(fileDigest(bank) == bankBefore, qPrintable(point));
                QVERIFY2(stampIn(data) == stampBefore, qPrintable(point));
            }
            QVERIFY2(stampIn(data) == stampBefore || stampIn(data) == stampAfter, qPrintable(point));
            for (const QString& folder : keptAside(data))
                checkKeptAside(folder);
            if (QTest::currentTestFailed())
                return;

            // The next start completes the update.
            const Run next = run(UPDATE_PROGRAM, {newProgram.path(), data});
            QVERIFY2(next.output.contains("done"), qPrintable(point + ": " + next.output));
            QVERIFY2(notesIn(bank) == NotesAfter, qPrintable(point));
            QCOMPARE(stampIn(data), stampAfter);
            QVERIFY2(!keptAside(data).isEmpty(), qPrintable(point));
            for (const QString& folder : keptAside(data))
                checkKeptAside(folder);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(!QFileInfo::exists(QDir(data).filePath("update")), qPrintable(point));
            QDir(data).removeRecursively();
        }
    QVERIFY(kills > 0);
}

QTEST_GUILESS_MAIN(TestUpdateFaults)
#include "tst_updatefaults.moc"
