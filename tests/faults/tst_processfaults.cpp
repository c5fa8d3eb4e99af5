// Faults that involve a second process: the program killed while it builds a set or just after it
// saved, and a second copy of the program starting an exam while the first runs one.
#include "fixtures/Fixtures.h"
#include "store/Table.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Reads the process's output until a line starts with prefix; the line, or empty on time-out.
QString waitForLine(QProcess& process, const QString& prefix, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (line.startsWith(prefix))
                return line;
        }
        if (process.state() == QProcess::NotRunning && !process.canReadLine())
            return {};
        process.waitForReadyRead(200);
    }
    return {};
}

void startProgram(QProcess& process, const ProgramFolder& folder, const QString& mode)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(FAULT_PROGRAM), {folder.path(), mode});
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
}

} // namespace

class TestProcessFaults : public QObject {
    Q_OBJECT

private slots:
    void killedWhileBuildingASet();
    void secondCopyStartingAnExam();
    void killedJustAfterSaving_data();
    void killedJustAfterSaving();
};

void TestProcessFaults::killedWhileBuildingASet()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(3000));
    const QByteArray bank = digest(folder.file("veldra.DAT"));

    QProcess first;
    startProgram(first, folder, "stall");
    QVERIFY(!waitForLine(first, "progress").isEmpty());
    first.kill(); // SIGKILL: no handler of the program runs
    QVERIFY(first.waitForFinished());
    QCOMPARE(digest(folder.file("veldra.DAT")), bank);

    // The half-written set is rolled back on the next open and built afresh.
    QProcess next;
    startProgram(next, folder, "build");
    QCOMPARE(waitForLine(next, "built"), QString("built 3000"));
    QVERIFY(next.waitForFinished());
    QCOMPARE(next.exitCode(), 0);
    QCOMPARE(digest(folder.file("veldra.DAT")), bank);
}

void TestProcessFaults::secondCopyStartingAnExam()
{
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(40));
    QProcess first;
    startProgram(first, folder, "hold");
    QCOMPARE(waitForLine(first, "running"), QString("running 40"));

    QProcess second;
    QElapsedTimer waited;
    waited.start();
    startProgram(second, folder, "build");
    const QString message = waitForLine(second, "message");
    const qint64 elapsed = waited.elapsed();
    QVERIFY2(message.contains("ces.DAT") && message.contains("being used by another program"), qPrintable(message));
    // The store tried again for its whole retry window (15 times 100 ms) before it gave up.
    QVERIFY2(elapsed >= 1400, qPrintable(QString::number(elapsed)));
    QVERIFY(second.waitForFinished());
    QVERIFY(second.exitCode() != 0); // no exam started

    // The first copy's exam goes on to its last item.
    first.closeWriteChannel();
    QCOMPARE(waitForLine(first, "went on"), QString("went on 40"));
    QVERIFY(first.waitForFinished());
    QCOMPARE(first.exitCode(), 0);
}

void TestProcessFaults::killedJustAfterSaving_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::newRow("note window's Save Note") << "note"
                                             << "veldra.DAT"
                                             << "U_MEMO";
    QTest::newRow("sampler's Save") << "sampler"
                                    << "veldrusr.DAT"
                                    << "Q_TEXT";
}

void TestProcessFaults::killedJustAfterSaving()
{
    QFETCH(QString, mode);
    QFETCH(QString, file);
    QFETCH(QString, field);
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(40));
    folder.writeUserSet(sampleQuestions(3));
    QProcess program;
    startProgram(program, folder, mode);
    const QString saved = waitForLine(program, "saved");
    QVERIFY2(!saved.isEmpty(), "nothing was saved");
    program.kill(); // with the window still open, as a power cut would leave it
    QVERIFY(program.waitForFinished());

    Table t;
    t.setSession(&testSession());
    t.setTableName(folder.file(file));
    t.open();
    QVERIFY(t.findKey(saved.section(' ', 1).toLongLong()));
    QCOMPARE(t.fieldByName(field).asString(), QString("written just before the kill"));
}

QTEST_GUILESS_MAIN(TestProcessFaults)
#include "tst_processfaults.moc"
