// Bad table files met by the whole program: each start gets a clear message naming the file, the
// program goes on, and no file is overwritten or lost.
#include "exam/TestForm.h"
#include "fixtures/PermissionBits.h"
#include "fixtures/ProgramUnderTest.h"
#include "platform/DBMemo.h"
#include "platform/ShapeButton.h"
#include "sampler/SamplerUnit.h"
#include "shell/MainUnit.h"
#include "store/ProgramSession.h"
#include "store/Session.h"
#include "store/Table.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QtTest>

#include <sqlite3.h>

#include <optional>

namespace {

// Damages the program's table files or withholds write access, starts exams as a user would, and
// checks the one message that names the file, the exam mode and the files' bytes afterwards. spoil
// applies each Damage to a sound bank file, through the file system or straight through sqlite3.
// ReadOnly withholds write access for a scope and reports whether that took effect, so the
// read-only cases can skip where it did not. filesIn snapshots a whole folder, so before and after
// can be compared in one step.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty, so a comparison of bytes alone cannot tell
    // Missing from Empty; badBank checks existence separately.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile::remove(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray randomBytes(int n)
{
    QByteArray bytes(n, '\0');
    // The fixed seed makes the garbage the same on every run, so failures repeat.
    QRandomGenerator generator(12);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

void runSql(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The error text is copied before sqlite3_free releases it, and the database is closed before
    // QVERIFY2 can return from this function.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

// Ways to spoil the file at path, a good table file of the program.
enum class Damage { Missing, Empty, Truncated, RandomBytes, OtherPassword, NoTable, NoColumn, TextForNumber };

void spoil(const QString& path, Damage damage)
{
    switch (damage) {
    case Damage::Missing:
        QFile::remove(path);
        break;
    case Damage::Empty:
        writeFile(path, {});
        break;
    case Damage::Truncated:
        // readFile runs before writeFile removes the file, so the truncated copy holds the first
        // 1500 bytes of the good file.
        writeFile(path, readFile(path).left(1500));
        break;
    case Damage::RandomBytes:
        writeFile(path, randomBytes(8192));
        break;
    case Damage::OtherPassword: {
        QFile::remove(path);
        Session other(SessionName);
        other.addPassword("Othermothe1234");
        // A new table file is written under a session carrying a different password, in place of
        // the removed one.
        createTableFile(path, other);
        break;
    }
    case Damage::NoTable:
        runSql(path, "ALTER TABLE veldra RENAME TO elsewhere");
        break;
    case Damage::NoColumn:
        runSql(path, "ALTER TABLE veldra DROP COLUMN Q_TEXT");
        break;
    case Damage::TextForNumber:
        // Only question 3 gets text in its number field; bankSpoiledBetweenStartsIsRefused expects
        // the message to name that question and field.
        runSql(path, "UPDATE veldra SET Q_SECT='three' WHERE Q_ID=3");
        break;
    }
}

// Tried rather than asked: access() lets the superuser write whatever its capabilities say.
bool mayWrite(const QString& path)
{
    if (QFileInfo(path).isDir()) {
        // A folder's writability is tried by creating a temporary file in it; QTemporaryFile
        // removes it again when probe goes out of scope.
        QTemporaryFile probe(QDir(path).filePath("probe"));
        return probe.open();
    }
    return QFile(path).open(QIODevice::ReadWrite);
}

// While it lives, the file or folder at path is read-only for the test, the superuser included;
// both come back as they were when it ends, also after a failed check.
class ReadOnly {
public:
    explicit ReadOnly(const QString& path) : path_(path), writable_(QFile::permissions(path))
    {
        // Only the write bits are cleared; the saved permissions are restored whole in the
        // destructor.
        QFile::setPermissions(path, writable_ & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup |
                                                  QFile::WriteOther));
        asUser_.emplace();
        // holds is true only when the permission change took effect and a real write attempt then
        // fails.
        holds_ = asUser_->changed() && !mayWrite(path);
    }
    ~ReadOnly()
    {
        // Undone in the reverse order of the constructor: the PermissionBitsApply is ended before
        // the permissions are restored.
        asUser_.reset();
        QFile::setPermissions(path_, writable_);
    }
    // A copy would restore the permissions a second time when it ends.
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

    // False where the system lets the test write it all the same.
    bool holds() const { return holds_; }

private:
    QString path_;
    QFile::Permissions writable_;
    std::optional<PermissionBitsApply> asUser_;
    bool holds_ = false;
};

const char* const CannotMakeReadOnly =
    "This system lets the test write what is marked read-only, even with its override capabilities dropped.";

// Every file of the folder with its contents.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Only plain files, keyed by name, so an added, removed or changed file all make two snapshots
    // differ.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        files[name] = readFile(QDir(folder).filePath(name));
    return files;
}

} // namespace

// Needed before Damage can be a QTest column.
Q_DECLARE_METATYPE(Damage)

class TestFileFaults : public QObject {
    Q_OBJECT

private slots:
    void badBank_data();
    void badBank();
    void bankSpoiledBetweenStartsIsRefused();
    void damagedExamSetIsKeptAside();
    void damagedUserSet();
    void readOnlyTables_data();
    void readOnlyTables();
    void readOnlyUserSetInTheSampler();
};

void TestFileFaults::badBank_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::newRow("missing") << Damage::Missing;
    QTest::newRow("empty") << Damage::Empty;
    QTest::newRow("truncated") << Damage::Truncated;
    QTest::newRow("random bytes") << Damage::RandomBytes;
    QTest::newRow("made under another password") << Damage::OtherPassword;
    QTest::newRow("missing the table") << Damage::NoTable;
    QTest::newRow("missing a column") << Damage::NoColumn;
    QTest::newRow("text where a number belongs") << Damage::TextForNumber;
}

void TestFileFaults::badBank()
{
    QFETCH(Damage, damage);
    ProgramUnderTest program;
    program.showExamWindow();
    const QString bank = program.folder.file("veldra.DAT");
    spoil(bank, damage);
    // The snapshot is taken after spoiling, so the check is that starting leaves the damaged file
    // exactly as it was.
    const QByteArray before = readFile(bank);
    const bool existed = QFile::exists(bank);

    // Three ways of starting an exam from the bank; each is refused with exactly one message and
    // no exam.
    for (QAction* start : {windows().TestForm->AllQAct, windows().TestForm->Action[1], windows().TestForm->RandAct}) {
        program.messages.clear();
        program.start(start);
        QCOMPARE(program.messages.size(), 1);
        QVERIFY2(program.messages.first().contains("veldra.DAT"), qPrintable(program.messages.first()));
        QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
        QVERIFY(windows().TestForm->Panel4->isVisible()); // the welcome panel stays
    }
    QCOMPARE(QFile::exists(bank), existed);
    // A missing bank is not recreated and a damaged one is not rewritten, whichever start was
    // tried.
    QCOMPARE(readFile(bank), before);
}

// A sound bank is checked once, not at every start; one changed since is checked again.
void TestFileFaults::bankSpoiledBetweenStartsIsRefused()
{
    ProgramUnderTest program;
    program.showExamWindow();
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    windows().TestForm->CloseCurrentExam();

    // Spoiled after a successful start, so the second start must check the bank again rather than
    // rely on the first check.
    spoil(program.folder.file("veldra.DAT"), Damage::TextForNumber);
    program.messages.clear();
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(program.messages.size(), 1);
    QVERIFY2(program.messages.first().contains("question 3, field Q_SECT"), qPrintable(program.messages.first()));
    QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
}

void TestFileFaults::damagedExamSetIsKeptAside()
{
    ProgramUnderTest program;
    program.showExamWindow();
    const QByteArray garbage = randomBytes(4096);
    writeFile(program.folder.file("ces.DAT"), garbage);
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(program.messages.size(), 1);
    QVERIFY2(program.messages.first().contains("ces.DAT"), qPrintable(program.messages.first()));
    // Unlike a bad bank, a damaged exam set does not stop the exam: the bad file is kept byte for
    // byte as ces.DAT.damaged.
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QCOMPARE(readFile(program.folder.file("ces.DAT.damaged")), garbage);
}

void TestFileFaults::damagedUserSet()
{
    ProgramUnderTest program;
    program.showExamWindow();
    const QByteArray garbage = randomBytes(4096);
    writeFile(program.folder.file("veldrusr.DAT"), garbage);
    program.start(windows().TestForm->UserAct);
    QCOMPARE(program.messages.size(), 1);
    QVERIFY2(program.messages.first().contains("veldrusr.DAT"), qPrintable(program.messages.first()));
    QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
    // A damaged user set refuses the exam and stays where it is, not set aside like the exam set.
    QCOMPARE(readFile(program.folder.file("veldrusr.DAT")), garbage);
}

void TestFileFaults::readOnlyTables_data()
{
    QTest::addColumn<QString>("readOnly"); // empty for the program folder itself
    QTest::addColumn<bool>("userExam");
    QTest::addColumn<bool>("firstExam"); // no exam set made yet
    QTest::addColumn<QString>("named");  // the file the message names; empty when the exam runs
    QTest::newRow("exam set") << "ces.DAT" << false << false << "ces.DAT";
    // A user exam only reads the user set.
    QTest::newRow("user set") << "veldrusr.DAT" << true << false << QString();
    QTest::newRow("program folder") << QString() << false << false << "ces.DAT";
    QTest::newRow("program folder, user exam") << QString() << true << false << "ces.DAT";
    QTest::newRow("program folder, first exam") << QString() << false << true << "ces.DAT";
}

void TestFileFaults::readOnlyTables()
{
    QFETCH(QString, readOnly);
    QFETCH(bool, userExam);
    QFETCH(bool, firstExam);
    QFETCH(QString, named);
    ProgramUnderTest program;
    program.showExamWindow();
    // Three sample questions in the user set, so the user-exam rows can start at all.
    program.folder.writeUserSet(sampleQuestions(3));
    QAction* start = userExam ? windows().TestForm->UserAct : windows().TestForm->AllQAct;
    // The first start runs with write access, so ces.DAT exists before the files are made
    // read-only.
    program.start(start);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    windows().TestForm->CloseCurrentExam();
    if (firstExam)
        QVERIFY(QFile::remove(program.folder.file("ces.DAT")));
    const QMap<QString, QByteArray> before = filesIn(program.folder.path());
    bool ran = false;
    {
        // The block ends ReadOnly, restoring write access, before the after snapshot. A QSKIP
        // inside it also restores access when closed is destroyed.
        const ReadOnly closed(readOnly.isEmpty() ? program.folder.path() : program.folder.file(readOnly));
        if (!closed.holds())
            QSKIP(CannotMakeReadOnly);
        program.messages.clear();
        program.start(start);
        // Read before CloseCurrentExam, which takes the mode back to NoExam.
        ran = windows().TestForm->session.ExamMode == ExamRunning;
        windows().TestForm->CloseCurrentExam();
    }
    const QMap<QString, QByteArray> after = filesIn(program.folder.path());
    if (named.isEmpty()) {
        QCOMPARE(program.messages, QStringList());
        QVERIFY(ran);
        // The user-set row writes nothing to the read-only file and raises no message.
        QCOMPARE(after[readOnly], before[readOnly]);
    } else {
        QCOMPARE(program.messages.size(), 1);
        QVERIFY2(program.messages.first().contains(named), qPrintable(program.messages.first()));
        QVERIFY(!ran);
        QVERIFY(windows().TestForm->Panel4->isVisible());
        // A refused start changes no file in the folder: none added, removed or rewritten.
        QCOMPARE(after, before);
    }
}

void TestFileFaults::readOnlyUserSetInTheSampler()
{
    ProgramUnderTest program;
    program.folder.writeUserSet(sampleQuestions(3));
    const QString path = program.folder.file("veldrusr.DAT");
    const ReadOnly closed(path);
    if (!closed.holds())
        QSKIP(CannotMakeReadOnly);
    const QByteArray before = readFile(path);
    windows().MainForm->show();
    windows().MainForm->SamplerBtn->click();
    windows().SamplerForm->show();
    // Lets the sampler finish opening before checking that reading the read-only set raised no
    // message.
    QApplication::processEvents();
    QCOMPARE(program.messages, QStringList()); // reading it is fine
    windows().SamplerForm->AddAct->trigger();
    windows().SamplerForm->DBMemo1->insertPlainText("typed into a read-only set");
    windows().SamplerForm->BitBtn1->click();
    // An item without answers is saved only after a warning, answered Yes here.
    QCOMPARE(program.messages.size(), 2);
    QVERIFY(program.messages.first().startsWith("This item is not a sound question:"));
    QVERIFY2(program.messages.last().contains("veldrusr.DAT"), qPrintable(program.messages.last()));
    // The failed save leaves the user set byte for byte as before.
    QCOMPARE(readFile(path), before);
    // What was typed stays in the editor, still being added, for the user to keep elsewhere.
    QCOMPARE(windows().SamplerForm->DBMemo1->toPlainText(), QString("typed into a read-only set"));
    // Add stays disabled because the item is still being added.
    QVERIFY(!windows().SamplerForm->AddAct->isEnabled());
}

QTEST_MAIN(TestFileFaults)
#include "tst_filefaults.moc"
