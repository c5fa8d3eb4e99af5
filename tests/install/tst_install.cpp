/*
 * Checks the program as `cmake --install` lays it out in a temporary prefix. It checks the files
 * in the program folder, the command in bin, the menu entry, the icons and the mime package. It
 * runs the command-line options with no display, and runs the installed copy to see where it keeps
 * its bank, notes and exam files. initTestCase installs once and takes write permission from the
 * program folder, and every test then reads that same prefix through installed(). cleanupTestCase
 * gives write permission back so the prefix can be deleted. The in-process test puts back the
 * dialog answerers, the program folder and XDG_DATA_HOME that it changed.
 */
#include "exam/TestForm.h"
#include "fixtures/InstalledProgram.h"
#include "fixtures/PermissionBits.h"
#include "fixtures/ProgramUnderTest.h"
#include "fixtures/TemporarySettings.h"
#include "grading/NoteUnit.h"
#include "platform/DBMemo.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "store/ExamDefinition.h"
#include "store/Table.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <sys/stat.h>

// The program as `cmake --install` lays it out in a temporary prefix, its program folder made
// read-only as it is for the users of an installed copy.
class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void installsTheProgramFolderCommandMenuEntryAndIcon();
    void desktopEntryValidates();
    void desktopEntryOpensExamFiles();
    void optionsPrintAndEndWithoutAWindow_data();
    void optionsPrintAndEndWithoutAWindow();
    void installedProgramCopiesTheBankToTheUsersFolder();
    void noteOfAnExamLivesInTheUsersFolderAndComesBack();
    void examFileNamedFromTheStartingFolderIsTakenIn();

private:
    // Resolves a path under the install prefix, e.g. "bin/veldra" becomes "<prefix>/bin/veldra".
    QString installed(const QString& path) const { return QDir(prefix_.path()).filePath(path); }
    QString programDir() const { return installed("lib/veldra4"); }

    // Holds the install for the whole run. Its destructor deletes the folder, which needs write
    // permission inside it, so cleanupTestCase must restore write permission first.
    QTemporaryDir prefix_;
};

namespace {

// Runs chmod -R on the folder: "u+w" gives the owner write permission back and "a-w" takes it from
// everyone. A failed check here returns from this helper only, but the test is still marked
// failed.
void setWritable(const QString& folder, bool writable)
{
    QProcess chmod;
    chmod.start("chmod", {"-R", writable ? "u+w" : "a-w", folder});
    QVERIFY(chmod.waitForFinished());
    QCOMPARE(chmod.exitCode(), 0);
}

// Returns the file's inode number, or 0 when stat fails. The notes test compares it before and
// after a start to tell whether the file was replaced.
ino_t inode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Opens the named bank in a fresh table in the test session and reads U_MEMO of the question with
// that key. A missing key gives "(no question N)" instead, so a comparison fails with a readable
// message.
QString noteInBank(const QString& bank, qint64 id)
{
    Table t;
    t.setSession(&testSession());
    t.setTableName(bank);
    t.open();
    return t.findKey(id) ? t.fieldByName("U_MEMO").asString() : QString("(no question %1)").arg(id);
}

// Writes a note on the item on screen in the note window and saves it with "Save Note".
void saveNote(const QString& note)
{
    // While the note button is handled, the note window is filled in and saved when it comes up
    // modal, and any other modal dialog gets the start confirmation. The lambda holds note by
    // reference, so the answerer is put back before saveNote returns.
    DialogSeam::setModalAnswerer([&note](QDialog* window) {
        if (window != windows().NoteForm)
            return confirmStartDialog(window);
        return operate(window, [&] {
            QTest::keyClicks(windows().NoteForm->DBMemo1, note);
            windows().NoteForm->Button1->click();
        });
    });
    windows().TestForm->NoteButton->click();
    DialogSeam::setModalAnswerer(confirmStartDialog);
}

// Starts practice exam A over whatever the start-up chose, every dialog confirmed.
void startExamA()
{
    // processEvents runs what the trigger queued, so ExamMode is read after the start has gone
    // through.
    windows().TestForm->Action[0]->trigger();
    QApplication::processEvents();
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
}

QString noteOfItem(qint64 questionId)
{
    // Scans the running exam's own current set from its first record for a matching Q_OR_NUMBER.
    // This leaves the exam's cursor on the match or past the end.
    Table& item = windows().TestForm->session.dtCurrentSet;
    for (item.first(); !item.eof(); item.next())
        if (item.fieldByName("Q_OR_NUMBER").asInteger() == questionId)
            return item.fieldByName("U_MEMO").asString();
    return QString("(question %1 is not in the exam)").arg(questionId);
}

} // namespace

void TestInstall::initTestCase()
{
    QVERIFY(prefix_.isValid());
    QProcess install;
    // Merged channels, so the failure text shows what the install printed on either stream.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(VELDRA_CMAKE_COMMAND, {"--install", VELDRA_BUILD_DIR, "--prefix", prefix_.path()});
    // Waits up to 120 seconds for the install.
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    // The folder is made read-only only after installing, because the install writes into it.
    setWritable(programDir(), false);
    // With this name, AppDataLocation ends in "Veldra 4", as the notes test expects.
    QCoreApplication::setApplicationName("Veldra 4");
}

void TestInstall::cleanupTestCase()
{
    setProgramFolder(QString());
    // Write permission is restored on the whole prefix so the temporary folder can be removed.
    setWritable(prefix_.path(), true);
}

void TestInstall::installsTheProgramFolderCommandMenuEntryAndIcon()
{
    // Lists regular files only. The four required files must be present, and every file must be
    // one of the allowed names or a .png.
    const QStringList folder = QDir(programDir()).entryList(QDir::Files, QDir::Name);
    for (const char* file : {"veldra", "bankc", "veldra.DAT", "logo.png"})
        QVERIFY2(folder.contains(file), file);
    for (const QString& file : folder)
        QVERIFY2(file == "veldra" || file == "bankc" || file == "Calc.exe" || file == "Calc.ico" ||
                     file == "veldra.DAT" || file == "INSTALLED" || file.endsWith(".png"),
                 qPrintable(file + " does not belong in the program folder"));
    // The command in bin and the program in the program folder must lead to the same file once
    // symlinks are followed.
    QCOMPARE(QFileInfo(installed("bin/veldra")).canonicalFilePath(),
             QFileInfo(installed("lib/veldra4/veldra")).canonicalFilePath());
    QVERIFY(QFileInfo::exists(installed("share/applications/veldra.desktop")));
    // Each size folder must hold an image of exactly that size, e.g. 48x48 must load as 48 by 48.
    // An image that fails to load has a null size and fails.
    for (int size : {48, 256}) {
        const QImage icon(installed(QString("share/icons/hicolor/%1x%1/apps/veldra.png").arg(size)));
        QCOMPARE(icon.size(), QSize(size, size));
    }
    // The scalable icon must have svg as its root element and parse to its end without an XML
    // error.
    QFile svg(installed("share/icons/hicolor/scalable/apps/veldra.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QString("svg"));
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

void TestInstall::desktopEntryValidates()
{
    QProcess validate;
    // Merged channels catch a warning on either stream. Since the output must be empty, a warning
    // alone fails the test.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {installed("share/applications/veldra.desktop")});
    QVERIFY2(validate.waitForFinished(), "desktop-file-validate (desktop-file-utils) did not run");
    const QByteArray output = validate.readAll();
    QVERIFY2(validate.exitCode() == 0 && output.isEmpty(), output.constData());
}

// The file type as the system's mime database reads it from the installed package file, and the menu
// entry that declares it handed the file it is opened with.
void TestInstall::desktopEntryOpensExamFiles()
{
    // A private mime database is built from the installed package file alone, so the results do
    // not depend on the machine's own mime data.
    QTemporaryDir share;
    const QString database = share.filePath("mime");
    QVERIFY(QDir(database).mkpath("packages"));
    QVERIFY(QFile::copy(installed("share/mime/packages/veldra-exam.xml"), database + "/packages/veldra-exam.xml"));
    QProcess update;
    update.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child process's environment is changed.
    environment.insert("XDG_DATA_DIRS", share.path());
    update.setProcessEnvironment(environment);
    update.start("update-mime-database", {database});
    QVERIFY2(update.waitForFinished(), "update-mime-database (shared-mime-info) did not run");
    const QByteArray output = update.readAll();
    QVERIFY2(update.exitCode() == 0 && output.isEmpty(), output.constData());
    QFile globs(database + "/globs2");
    QVERIFY(globs.open(QIODevice::ReadOnly));
    // Lines in globs2 read weight:type:pattern, so the check matches type and pattern whatever the
    // weight.
    QVERIFY2(globs.readAll().contains(":application/x-veldra-exam:*.vexam\n"), "no glob *.vexam");
    QFile types(database + "/types");
    QVERIFY(types.open(QIODevice::ReadOnly));
    // The types file must list exactly this one type, so the package file declares no other.
    QCOMPARE(types.readAll(), QByteArray("application/x-veldra-exam\n"));

    QFile entry(installed("share/applications/veldra.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    // Lines are compared whole: MimeType must name only this type, and Exec must pass one file
    // through %f.
    const QList<QByteArray> lines = entry.readAll().split('\n');
    QVERIFY(lines.contains("MimeType=application/x-veldra-exam;"));
    QVERIFY(lines.contains("Exec=veldra %f"));
}

void TestInstall::optionsPrintAndEndWithoutAWindow_data()
{
    // Each row gives the arguments, the expected exit code, the text stdout must start with (empty
    // means stdout must be empty), and the exact text of stderr.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::newRow("version") << QStringList{"--version"} << 0 << "Veldra 4, version " VELDRA_VERSION "\n"
                             << "";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: veldra [--help | --version | EXAM-FILE]"
                          << "";
    QTest::newRow("short help") << QStringList{"-h"} << 0 << "Usage: veldra [--help | --version | EXAM-FILE]"
                                << "";
    // An unknown option, or anything after a known one, exits with 2 and prints the usage on
    // stderr.
    QTest::newRow("unknown") << QStringList{"--exam=B"} << 2 << ""
                             << "veldra: unknown option \"--exam=B\"\nUsage: veldra [--help | --version | EXAM-FILE]\n";
    QTest::newRow("one too many") << QStringList{"--version", "x"} << 2 << ""
                                  << "veldra: unknown option \"x\"\nUsage: veldra [--help | --version | EXAM-FILE]\n";
}

void TestInstall::optionsPrintAndEndWithoutAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    // No display at all: a window would make the program fail.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM is removed too, so an offscreen platform set for the tests cannot stand in
    // for a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    QProcess veldra;
    veldra.setProcessEnvironment(env);
    veldra.start(installed("bin/veldra"), arguments);
    QVERIFY(veldra.waitForFinished(20000));
    QCOMPARE(veldra.exitStatus(), QProcess::NormalExit);
    QCOMPARE(veldra.exitCode(), exitCode);
    const QString out = QString::fromLocal8Bit(veldra.readAllStandardOutput());
    // Only the start of stdout is compared, so help text may go on past the usage line.
    QVERIFY2(output.isEmpty() ? out.isEmpty() : out.startsWith(output), qPrintable(out));
    QCOMPARE(QString::fromLocal8Bit(veldra.readAllStandardError()), error);
}

void TestInstall::installedProgramCopiesTheBankToTheUsersFolder()
{
    QTemporaryDir dataHome, elsewhere;
    // An empty string means the start succeeded; any other text is shown as the failure message.
    const QString problem = startInstalledProgram(installed("bin/veldra"), dataHome.path(), elsewhere.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The bank copy must appear under "Veldra 4" in the data home, and the other folder given must
    // stay empty.
    QVERIFY(QFileInfo::exists(QDir(dataHome.path()).filePath("Veldra 4/veldra.DAT")));
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void TestInstall::noteOfAnExamLivesInTheUsersFolderAndComesBack()
{
    const PermissionBitsApply asAUser; // the installed folder is then closed to this test as to a user
    TemporarySettings settings;
    QTemporaryDir dataHome;
    // The variable is set for this process, so AppDataLocation falls inside the temporary folder.
    // The next check proves this before anything is written.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCOMPARE(data, QDir(dataHome.path()).filePath("Veldra 4"));
    const QString copy = QDir(data).filePath("veldra.DAT");
    // Yes/No questions are answered Yes, every other message OK, and modal dialogs get the start
    // confirmation, so the run needs no user.
    DialogSeam::setMessageAnswerer([](MsgKind, const QString&, MsgButtons buttons) {
        return buttons == MsgButtons::YesNo ? MsgButton::Yes : MsgButton::OK;
    });
    DialogSeam::setModalAnswerer(confirmStartDialog);
    setProgramFolder(programDir());

    createWindows();
    // The working directory is the read-only program folder, yet tables must be opened from the
    // data folder.
    QCOMPARE(QDir(QDir::currentPath()).canonicalPath(), QDir(programDir()).canonicalPath());
    QCOMPARE(tableFolder(), data);
    startExamA();
    const qint64 question = windows().TestForm->session.dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger();
    // The & and the tags check that the note is stored as plain text, character for character.
    saveNote("Check the & and the <b>tags</b>");
    // The exam is closed and the windows destroyed before the bank is read from a fresh table.
    windows().TestForm->CloseCurrentExam();
    destroyWindows();
    QCOMPARE(noteInBank(copy, question), QString("Check the & and the <b>tags</b>"));
    // The installed bank keeps an empty note for that question.
    QCOMPARE(noteInBank(QDir(programDir()).filePath("veldra.DAT"), question), QString());
    QVERIFY(QFileInfo::exists(QDir(data).filePath("ces.DAT")));

    // The second start uses the copy as it is.
    const ino_t before = inode(copy);
    createWindows();
    QCOMPARE(inode(copy), before);
    startExamA();
    // The note must come back in the exam's current set, found by question id.
    QCOMPARE(noteOfItem(question), QString("Check the & and the <b>tags</b>"));
    windows().TestForm->CloseCurrentExam();
    destroyWindows();

    // Put back so later tests see the default answerers, program folder and data home.
    DialogSeam::reset();
    setProgramFolder(QString());
    qunsetenv("XDG_DATA_HOME");
}

QTEST_MAIN(TestInstall)
void TestInstall::examFileNamedFromTheStartingFolderIsTakenIn()
{
    QTemporaryDir dataHome, configHome, elsewhere;
    // Builds a two-question exam file in a folder outside the data home.
    ExamDefinition exam;
    exam.title = QStringLiteral("Networking");
    exam.sections = QStringList{"Routing"};
    exam.requiredScore = 70;
    exam.scaleTop = 100;
    exam.minutes = 10;
    exam.practiceExams = QStringList{"Practice Exam A"};
    writeExamFile(QDir(elsewhere.path()).filePath("net.vexam"), sampleQuestions(2), exam);
    // The UPDATE has no WHERE, so Q_SECT and Q_EXAM_N become 1 on every row.
    runSql(QDir(elsewhere.path()).filePath("net.vexam"), "UPDATE veldra SET Q_SECT=1, Q_EXAM_N=1");
    // Only the child gets the temporary data and config homes and the offscreen platform, so it
    // can show windows without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dataHome.path());
    env.insert("XDG_CONFIG_HOME", configHome.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess veldra;
    veldra.setProcessEnvironment(env);
    veldra.setWorkingDirectory(elsewhere.path());
    veldra.setProcessChannelMode(QProcess::MergedChannels);
    // Named as a file manager or a shell names it: from the folder the program starts in.
    veldra.start(installed("bin/veldra"), {"net.vexam"});
    QVERIFY(veldra.waitForStarted());
    const QString kept = QDir(dataHome.path()).filePath("Veldra 4/exams/net.vexam");
    // Polls for up to 30 seconds until the exam is kept in the data folder or the program ends.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(kept) || veldra.state() != QProcess::Running, 30000);
    // Read before kill: the program must still be running when the file appears, since an exit
    // first means the start failed.
    const bool running = veldra.state() == QProcess::Running;
    veldra.kill();
    veldra.waitForFinished();
    // The program's merged output becomes the failure message.
    QVERIFY2(running && QFileInfo::exists(kept), qPrintable(QString::fromLocal8Bit(veldra.readAll())));
}

#include "tst_install.moc"
