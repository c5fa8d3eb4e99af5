/*
 * Tests where the question tables live and how the user's copy of the bank is kept.
 * chooseTableFolder and tableFile decide between the program folder and a data folder;
 * updateUserTables copies the shipped veldra.DAT into the data folder on the first start and, when
 * the shipped bank changes, writes the new bank there while moving each note to the question it
 * certainly belongs to. Notes it cannot place are kept in a before-update-* folder with the old
 * copy and a notes.txt list, and the user is told once. The last tests drive this through
 * createWindows, answering messages through DialogSeam, and afterwards reset the program folder,
 * table folder and XDG_DATA_HOME, which later tests would otherwise see.
 */
#include "fixtures/BankNotes.h"
#include "fixtures/ProgramUnderTest.h"
#include "fixtures/TemporarySettings.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "shell/MainUnit.h"
#include "shell/UserTables.h"
#include "store/Table.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

using Notes = BankNotes;

// The user's copy of the bank when the program folder may not be written: first copy, later starts,
// and an update of the shipped bank that keeps the user's notes.
class TestUserTables : public QObject {
    Q_OBJECT

private slots:
    void tablesFollowTheProgramFolder_data();
    void tablesFollowTheProgramFolder();
    void firstStartCopiesLaterStartsLeaveTheCopy();
    void newShippedBankKeepsTheNotes_data();
    void newShippedBankKeepsTheNotes();
    void killedUpdateLeavesNoStampTemporary();
    void questionsAreToldApartByTheirAnswers_data();
    void questionsAreToldApartByTheirAnswers();
    void updateKeepsAsideWhatItCannotPlace();
    void missingShippedBankIsNamed();
    void startUpShowsWhatFailedAndGoesOn();
};

namespace {

QStringList beforeUpdateFolders(const QString& data)
{
    // Only folders matching before-update-* are listed, returned as full paths inside the data
    // folder.
    QStringList folders = QDir(data).entryList({"before-update-*"}, QDir::Dirs);
    for (QString& f : folders)
        f = QDir(data).filePath(f);
    return folders;
}

QString contentOf(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty string, so a later contains() check fails
    // instead of throwing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void setWritable(const QString& path, bool writable)
{
    // WriteUser counts as the owner's bit when set, so it goes too.
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    // Making the folder writable again adds only the owner's bit, which is enough for the test's
    // own user to remove the temporary folder.
    QFile::setPermissions(path, writable ? QFile::permissions(path) | QFile::WriteOwner
                                         : QFile::permissions(path) & ~anyWrite);
}

} // namespace

void TestUserTables::tablesFollowTheProgramFolder_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("inDataFolder");
    // A writable program folder without INSTALLED keeps the tables there; a read-only folder or an
    // installed copy sends them to the data folder.
    QTest::newRow("own writable folder") << true << false << false;
    QTest::newRow("read-only folder") << false << false << true;
    QTest::newRow("installed copy, writable") << true << true << true;
    QTest::newRow("installed copy, read-only") << false << true << true;
}

void TestUserTables::tablesFollowTheProgramFolder()
{
    QFETCH(bool, writable);
    QFETCH(bool, installed);
    QFETCH(bool, inDataFolder);
    ProgramFolder program;
    QTemporaryDir data;
    if (installed) {
        QFile marker(program.file("INSTALLED"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }
    setWritable(program.path(), writable);
    QCOMPARE(isWritableFolder(program.path()), writable);
    // An empty folder means the program folder is used, in which case tableFile gives the bare
    // name "ces.DAT".
    const QString expected = inDataFolder ? data.path() : QString();
    QCOMPARE(chooseTableFolder(program.path(), data.path()), expected);
    // tableFile follows the folder the chooseTableFolder call above settled on, and
    // setTableFolder(QString()) below clears it for the next row.
    QCOMPARE(tableFile("ces.DAT"), inDataFolder ? QDir(data.path()).filePath("ces.DAT") : QString("ces.DAT"));
    // Write permission is restored before the fixture removes its folder.
    setWritable(program.path(), true);
    setTableFolder(QString());
}

void TestUserTables::firstStartCopiesLaterStartsLeaveTheCopy()
{
    ProgramFolder program;
    program.writeBank(questionsWithTexts({"one", "two", "three"}));
    QTemporaryDir home;
    // This data folder does not exist yet, so the first update must create it.
    const QString data = QDir(home.path()).filePath("Veldra 4/");
    const QString copy = QDir(data).filePath("veldra.DAT");

    updateUserTables(program.path(), data);
    QCOMPARE(textOf(copy, 2), QString("two"));
    // A note on 2 and a changed text on 3 are things a fresh copy would lack; both must survive
    // the second call.
    writeNotes(copy, {{2, "mine"}});
    // Something a fresh copy would not have: a later start must not copy again.
    {
        // The block ends the Table's life before the next updateUserTables call reads the same
        // file.
        Table t;
        t.setSession(&testSession());
        t.setTableName(copy);
        t.open();
        t.findKey(3);
        t.edit();
        t.fieldByName("Q_TEXT").setAsString("kept");
        t.post();
    }
    updateUserTables(program.path(), data);
    QCOMPARE(notesIn(copy), (Notes{{2, "mine"}}));
    QCOMPARE(textOf(copy, 3), QString("kept"));
    // The shipped bank itself is never written to: its text and its empty notes are unchanged.
    QCOMPARE(textOf(program.file("veldra.DAT"), 3), QString("three"));
    QVERIFY(notesIn(program.file("veldra.DAT")).empty());
}

void TestUserTables::newShippedBankKeepsTheNotes_data()
{
    QTest::addColumn<QStringList>("newBank");
    QTest::addColumn<Notes>("expected");
    QTest::addColumn<bool>("setAside");
    // The old bank is "one", "two", "three", "four" with notes on two and four.
    QTest::newRow("questions added") << QStringList{"one", "two", "three", "four", "five"}
                                     << Notes{{2, "on two"}, {4, "on four"}} << false;
    // "zero" put in front shifts everything, so the note on "two" goes to 3 and the one on "four"
    // to 5.
    QTest::newRow("questions renumbered")
        << QStringList{"zero", "one", "two", "three", "four"} << Notes{{3, "on two"}, {5, "on four"}} << false;
    // Never by the number alone: that number may hold another question now.
    QTest::newRow("text corrected") << QStringList{"one", "two (corrected)", "three", "four"} << Notes{{4, "on four"}}
                                    << true;
    // With "four" dropped, its note cannot be placed, so the old copy is set aside.
    QTest::newRow("question dropped") << QStringList{"one", "two", "three"} << Notes{{2, "on two"}} << true;
}

void TestUserTables::newShippedBankKeepsTheNotes()
{
    QFETCH(QStringList, newBank);
    QFETCH(Notes, expected);
    QFETCH(bool, setAside);
    QTemporaryDir data;
    const QString copy = QDir(data.path()).filePath("veldra.DAT");
    {
        ProgramFolder shipped;
        shipped.writeBank(questionsWithTexts({"one", "two", "three", "four"}));
        updateUserTables(shipped.path(), data.path());
    }
    writeNotes(copy, {{2, "on two"}, {4, "on four"}});
    // veldrusr.DAT gets arbitrary bytes so the update can be checked to leave it byte for byte.
    QFile userSet(QDir(data.path()).filePath("veldrusr.DAT"));
    QVERIFY(userSet.open(QIODevice::WriteOnly));
    userSet.write("the user's own questions");
    userSet.close();

    ProgramFolder shipped;
    shipped.writeBank(questionsWithTexts(newBank));
    updateUserTables(shipped.path(), data.path());
    QCOMPARE(notesIn(copy), expected);
    // Question 1 of the copy now holds the new bank's first text, showing the copy was replaced by
    // the new bank.
    QCOMPARE(textOf(copy, 1), newBank.front());
    QVERIFY(userSet.open(QIODevice::ReadOnly));
    QCOMPARE(userSet.readAll(), QByteArray("the user's own questions"));

    const QStringList kept = beforeUpdateFolders(data.path());
    QCOMPARE(kept.size(), setAside ? 1 : 0);
    if (setAside)
        QCOMPARE(notesIn(QDir(kept.front()).filePath("veldra.DAT")), (Notes{{2, "on two"}, {4, "on four"}}));
    // No "update" entry may be left in the data folder once the update is done.
    QVERIFY(!QFileInfo::exists(QDir(data.path()).filePath("update")));

    // Merged once: the next start leaves the copy alone.
    writeNotes(copy, {{1, "later"}});
    // The same shipped bank a second time: no merge runs, so a note written after the update
    // stays.
    updateUserTables(shipped.path(), data.path());
    QCOMPARE(notesIn(copy)[1], QString("later"));
}

void TestUserTables::killedUpdateLeavesNoStampTemporary()
{
    QTemporaryDir data;
    {
        ProgramFolder shipped;
        shipped.writeBank(questionsWithTexts({"one", "two"}));
        updateUserTables(shipped.path(), data.path());
    }
    // An update killed while it wrote the stamp leaves the save's temporary, named as it names them.
    QTemporaryFile left(QDir(data.path()).filePath("veldra.stamp.XXXXXX"));
    left.setAutoRemove(false);
    QVERIFY(left.open());
    // The content is never read back; only which files remain is checked.
    left.write("da39a3ee5e6b4b0d");
    left.close();
    // A file that does not match the temporary's naming must survive the cleanup.
    QFile other(QDir(data.path()).filePath("veldra.stamp.old"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    ProgramFolder shipped;
    shipped.writeBank(questionsWithTexts({"one", "two", "three"}));
    updateUserTables(shipped.path(), data.path());
    QCOMPARE(textOf(QDir(data.path()).filePath("veldra.DAT"), 3), QString("three"));
    // After the update only the stamp and the unrelated file remain; the leftover temporary is
    // gone.
    QCOMPARE(QDir(data.path()).entryList({"veldra.stamp*"}), (QStringList{"veldra.stamp", "veldra.stamp.old"}));
}

void TestUserTables::questionsAreToldApartByTheirAnswers_data()
{
    QTest::addColumn<QStringList>("oldBank");
    QTest::addColumn<QStringList>("newBank");
    QTest::addColumn<Notes>("expected");
    // Notes on 2 and 3; 1 and 2 share their question's text.
    const QStringList oldBank{"Which is true?|sun|moon", "Which is true?|sea|sky", "other"};
    // The first shared question is removed: old 2 ("sea|sky") becomes 1 and old 3 ("other")
    // becomes 2.
    QTest::newRow("shared text, first one removed")
        << oldBank << QStringList{"Which is true?|sea|sky", "other"} << Notes{{1, "on two"}, {2, "on three"}};
    // The shared pair is swapped: old 2 moves to 1 even though question 2 still begins with the
    // same text.
    QTest::newRow("shared text, the other one at the number")
        << oldBank << QStringList{"Which is true?|sea|sky", "Which is true?|sun|moon", "other"}
        << Notes{{1, "on two"}, {3, "on three"}};
    // A corrected answer alone is enough to leave old 2's note unplaced.
    QTest::newRow("an answer corrected") << oldBank
                                         << QStringList{"Which is true?|sun|moon", "Which is true?|sea|sky (corrected)",
                                                        "other"}
                                         << Notes{{3, "on three"}};
}

void TestUserTables::questionsAreToldApartByTheirAnswers()
{
    QFETCH(QStringList, oldBank);
    QFETCH(QStringList, newBank);
    QFETCH(Notes, expected);
    QTemporaryDir data;
    const QString copy = QDir(data.path()).filePath("veldra.DAT");
    {
        ProgramFolder shipped;
        shipped.writeBank(questionsWithTexts(oldBank));
        updateUserTables(shipped.path(), data.path());
    }
    writeNotes(copy, {{2, "on two"}, {3, "on three"}});
    ProgramFolder shipped;
    shipped.writeBank(questionsWithTexts(newBank));
    updateUserTables(shipped.path(), data.path());
    QCOMPARE(notesIn(copy), expected);
}

// A question removed, the ones after it renumbered and a text corrected, in one update seen from
// start-up: the notes that certainly belong to a question are on it, the others are kept aside and
// the user is told where.
void TestUserTables::updateKeepsAsideWhatItCannotPlace()
{
    TemporarySettings settings;
    QTemporaryDir home;
    // XDG_DATA_HOME and the application name together put AppDataLocation under the temporary home
    // on Linux.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QCoreApplication::setApplicationName("Veldra 4");
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString copy = QDir(data).filePath("veldra.DAT");
    ProgramFolder program;
    // The INSTALLED marker sends the tables to the data folder even though the program folder is
    // writable.
    QFile(program.file("INSTALLED")).open(QIODevice::WriteOnly);
    program.writeBank(questionsWithTexts(numberedTexts(20)));
    QStringList messages;
    DialogSeam::setMessageAnswerer([&messages](MsgKind, const QString& text, MsgButtons) {
        messages << text;
        return MsgButton::OK;
    });
    setProgramFolder(program.path());
    // The first start only copies the bank, so no message is expected.
    createWindows();
    destroyWindows();
    QVERIFY(messages.isEmpty());
    const Notes notes{{5, "on five"}, {6, "on six"}, {10, "on ten"}, {20, "on twenty"}};
    writeNotes(copy, notes);

    QVERIFY(QFile::remove(program.file("veldra.DAT")));
    // The new shipped bank drops q5 and corrects q10.
    program.writeBank(questionsWithTexts(numberedTexts(20, {5}, {10})));
    createWindows();
    destroyWindows();

    // Old 6 slides onto 5 and old 20 onto 19; notes 5 and 10 have no certain place, and q10's
    // corrected text sits at 9.
    QCOMPARE(notesIn(copy), (Notes{{5, "on six"}, {19, "on twenty"}}));
    QCOMPARE(textOf(copy, 9), QString("q10 (corrected)"));
    const QStringList kept = beforeUpdateFolders(data);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(notesIn(QDir(kept[0]).filePath("veldra.DAT")), notes);
    // notes.txt lists only the unplaced notes, each with its old number, question text and note.
    const QString list = contentOf(QDir(kept[0]).filePath("notes.txt"));
    for (const char* expected : {"Question 5 of the previous bank:\nq5\nYour note:\non five\n",
                                 "Question 10 of the previous bank:\nq10\nYour note:\non ten\n"})
        QVERIFY2(list.contains(expected), qPrintable(list));
    QVERIFY2(!list.contains("on six") && !list.contains("on twenty"), qPrintable(list));
    QCOMPARE(messages.size(), 1);
    // The single message begins with the count of unplaced notes and names the set-aside folder in
    // native separators.
    QVERIFY2(messages[0].startsWith("2 notes of yours could not be placed"), qPrintable(messages[0]));
    QVERIFY2(messages[0].contains(QDir::toNativeSeparators(kept[0])), qPrintable(messages[0]));
    QVERIFY(!QFileInfo::exists(QDir(data).filePath("update")));

    // Shared state is reset so later tests see neither this program folder, table folder nor home.
    DialogSeam::reset();
    setProgramFolder(QString());
    setTableFolder(QString());
    qunsetenv("XDG_DATA_HOME");
}

void TestUserTables::missingShippedBankIsNamed()
{
    ProgramFolder program;
    QTemporaryDir data;
    try {
        updateUserTables(program.path(), data.path());
        // Reached only if updateUserTables returned without throwing.
        QFAIL("no error");
    } catch (const std::exception& e) {
        // The error must name the missing bank by its full path.
        QVERIFY2(QString(e.what()).contains(program.file("veldra.DAT")), e.what());
    }
}

void TestUserTables::startUpShowsWhatFailedAndGoesOn()
{
    TemporarySettings settings;
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QCoreApplication::setApplicationName("Veldra 4");
    ProgramFolder program; // without a bank
    // A read-only program folder without a bank: start-up must fall back to the data folder and
    // report the missing bank.
    setWritable(program.path(), false);
    QStringList messages;
    DialogSeam::setMessageAnswerer([&messages](MsgKind, const QString& text, MsgButtons) {
        messages << text;
        return MsgButton::OK;
    });
    setProgramFolder(program.path());
    createWindows();
    // Write permission comes back right after createWindows, before any check can fail and end the
    // test early, so the folder can still be removed.
    setWritable(program.path(), true);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(program.file("veldra.DAT")), qPrintable(messages[0]));
    // Start-up still settles on the data folder even though no bank could be copied.
    QCOMPARE(tableFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The program went on to make its windows after the message.
    QVERIFY(windows().MainForm);
    destroyWindows();
    DialogSeam::reset();
    setProgramFolder(QString());
    setTableFolder(QString());
    qunsetenv("XDG_DATA_HOME");
}

QTEST_MAIN(TestUserTables)
#include "tst_usertables.moc"
