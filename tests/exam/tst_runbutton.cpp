/*
 * Tests TddgRunButton. HasExeExtension judges only a path's last extension. setCommandLine refuses
 * bad paths with a VeldraError and keeps the earlier program. The icon is taken from a .ico file
 * beside the program. Each click starts the program through ProgramStartSeam, and failures are
 * reported through DialogSeam. The calculator button is also checked in the exam window, where
 * stored and option-set paths decide whether it shows.
 */
#include "exam/RunBtn.h"
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "platform/ProgramStart.h"
#include "settings/OptionsUnit.h"
#include "store/Error.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The content defaults to a single byte, so the file exists and is not empty.
void writeFile(const QString& path, const QByteArray& content = "x")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Every start the button asks for, answered with the next code.
struct Starts {
    QStringList paths;
    QList<int> shows;
    // The value the starter returns for every start; 0 unless a test sets it.
    int code = 0;
    Starts()
    {
        // The starter lambda captures this, records each path and show value, and answers with
        // code. The destructor puts the real starter back, so starts after the test run normally.
        ProgramStartSeam::setStarter([this](const QString& path, int show) {
            paths << path;
            shows << show;
            return code;
        });
    }
    ~Starts() { ProgramStartSeam::reset(); }
};

} // namespace

class TestRunButton : public QObject {
    Q_OBJECT

private slots:
    void hasExeExtension_data();
    void hasExeExtension();
    void commandLine_data();
    void commandLine();
    void refusedPathKeepsTheProgram();
    void programIconBecomesThePicture();
    void clickStartsTheProgram();
    void failedStart_data();
    void failedStart();
    void noProgram();
    void calculatorInTheExamWindow();
    void calculatorPathThatCannotRun_data();
    void calculatorPathThatCannotRun();
};

void TestRunButton::hasExeExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exe");
    QTest::newRow("lower case") << "calc.exe" << true;
    QTest::newRow("upper case") << "C:\\WINDOWS\\CALC.EXE" << true;
    QTest::newRow("mixed case") << "/opt/tools/Calc.Exe" << true;
    QTest::newRow("begins with .exe") << "setup.exe2" << true;
    QTest::newRow("only the extension") << ".exe" << true;
    QTest::newRow("com") << "command.com" << false;
    QTest::newRow("no extension") << "/usr/bin/xcalc" << false;
    QTest::newRow("short") << "calc.ex" << false;
    QTest::newRow("exe before the last dot") << "calc.exe.txt" << false;
    QTest::newRow("dot in a folder name") << "/opt/app.exe/calc" << false;
    QTest::newRow("dot in a Windows folder name") << "C:\\app.exe\\calc" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRunButton::hasExeExtension()
{
    QFETCH(QString, path);
    QFETCH(bool, exe);
    QCOMPARE(TddgRunButton::HasExeExtension(path), exe);
}

// The message holds %1 for the full path. The extension is checked before the file's existence, so
// a missing .com is reported as not executable. A folder named .exe is reported as not found.
void TestRunButton::commandLine_data()
{
    QTest::addColumn<QString>("name"); // in a temporary folder holding notes.txt, tool.exe and folder.exe/
    QTest::addColumn<QString>("message");
    QTest::newRow("existing program") << "tool.exe"
                                      << "";
    QTest::newRow("text file") << "notes.txt"
                               << "%1 is not an executable file.";
    QTest::newRow("missing program") << "gone.exe"
                                     << "The file: %1 cannot be found.";
    QTest::newRow("missing, not a program: the extension is checked first") << "gone.com"
                                                                            << "%1 is not an executable file.";
    QTest::newRow("a folder") << "folder.exe"
                              << "The file: %1 cannot be found.";
}

void TestRunButton::commandLine()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeFile(dir.filePath("notes.txt"));
    writeFile(dir.filePath("tool.exe"));
    QVERIFY(QDir(dir.path()).mkdir("folder.exe"));
    const QString path = dir.filePath(name);
    TddgRunButton button;
    QString thrown;
    try {
        button.setCommandLine(path);
    } catch (const VeldraError& e) {
        thrown = e.message();
    }
    // A refused path leaves CommandLine empty on a fresh button; an accepted one stores the path
    // as given.
    QCOMPARE(thrown, message.isEmpty() ? QString() : message.arg(path));
    QCOMPARE(button.CommandLine(), message.isEmpty() ? path : QString());
}

// After a refused path, the earlier program and its icon must remain. The same cacheKey shows the
// icon was not replaced.
void TestRunButton::refusedPathKeepsTheProgram()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("tool.exe"));
    writeFile(dir.filePath("tool.ico"), QByteArray());
    TddgRunButton button;
    button.setCommandLine(dir.filePath("tool.exe"));
    const qint64 picture = button.icon().cacheKey();
    QVERIFY_THROWS_EXCEPTION(VeldraError, button.setCommandLine(dir.filePath("other.exe")));
    QCOMPARE(button.CommandLine(), dir.filePath("tool.exe"));
    QCOMPARE(button.icon().cacheKey(), picture);
}

// A 16×16 red .ico beside tool.exe must become the button's picture. The button itself is 45×45.
void TestRunButton::programIconBecomesThePicture()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("tool.exe"));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(dir.filePath("tool.ico"), "ICO"));
    TddgRunButton button;
    QCOMPARE(button.size(), QSize(45, 45));
    button.setCommandLine(dir.filePath("tool.exe"));
    const QImage shown = button.icon().pixmap(16, 16).toImage();
    QCOMPARE(shown.pixelColor(8, 8), QColor(Qt::red));
}

// A mouse click and a Space key press each start the program once, with show value 1.
void TestRunButton::clickStartsTheProgram()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("tool.exe"));
    Starts starts;
    TddgRunButton button;
    button.setCommandLine(dir.filePath("tool.exe"));
    // Every click starts another copy; nothing waits for the one before.
    button.click();
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(starts.paths, QStringList(2, dir.filePath("tool.exe")));
    QCOMPARE(starts.shows, (QList<int>{1, 1}));
}

// The starter's code is shown in the message cut to its low 16 bits, so 0x10005 appears as 5.
void TestRunButton::failedStart_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("permission denied") << 13 << "Error executing program. Error Code:; 13\r%1";
    QTest::newRow("low 16 bits kept") << 0x10005 << "Error executing program. Error Code:; 5\r%1";
}

void TestRunButton::failedStart()
{
    QFETCH(int, error);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeFile(dir.filePath("tool.exe"));
    Starts starts;
    starts.code = error;
    QStringList shown;
    DialogSeam::setMessageAnswerer([&](MsgKind, const QString& text, MsgButtons) {
        shown << text;
        return MsgButton::OK;
    });
    TddgRunButton button;
    button.setCommandLine(dir.filePath("tool.exe"));
    // RunProgram returns the starter's code cut to uint16_t.
    QCOMPARE(TddgRunButton::RunProgram(dir.filePath("tool.exe"), 1), uint16_t(error & 0xFFFF));
    button.click();
    // The answerer is reset before the comparison, so a failing QCOMPARE, which returns at once,
    // cannot leave it installed for later tests.
    DialogSeam::reset();
    QCOMPARE(shown, QStringList{message.arg(dir.filePath("tool.exe"))});
}

// A click with no program set must show one message and start nothing.
void TestRunButton::noProgram()
{
    Starts starts;
    QStringList shown;
    DialogSeam::setMessageAnswerer([&](MsgKind, const QString& text, MsgButtons) {
        shown << text;
        return MsgButton::OK;
    });
    TddgRunButton button;
    button.click();
    DialogSeam::reset();
    QCOMPARE(shown.size(), 1);
    QVERIFY(starts.paths.isEmpty());
}

void TestRunButton::calculatorInTheExamWindow()
{
    // The program folder ships Calc.exe and its icon; the exam window's button runs it.
    const QString calc = QDir::toNativeSeparators(VELDRA_BIN_DIR "/Calc.exe");
    QVERIFY(QFile::exists(calc));
    TemporarySettings settings;
    settings.setOption("CalcPath", calc);
    ProgramUnderTest program;
    QCOMPARE(windows().TestForm->CalcButton->CommandLine(), calc);
    // The loaded icon must offer a 32×32 size.
    QVERIFY(windows().TestForm->CalcButton->icon().availableSizes().contains(QSize(32, 32)));
    program.showExamWindow();
    program.start(windows().TestForm->Action[0]);
    QVERIFY(windows().TestForm->CalcButton->isVisible());
    windows().TestForm->CalcButton->click();
    windows().TestForm->CalcButton->click();
    // Two clicks start two copies and raise no message.
    QCOMPARE(program.started, QStringList(2, calc));
    QVERIFY(program.messages.isEmpty());
}

// The shown column is whether the calculator button is visible once the exam runs. In these rows,
// a stored folder or missing file hides it silently. A text file shows it, and clicking then fails
// with a message naming the path. Any path set through the options dialog shows the button.
void TestRunButton::calculatorPathThatCannotRun_data()
{
    QTest::addColumn<QString>("name");    // in a temporary folder holding folder.exe/, notes.txt and text.exe
    QTest::addColumn<bool>("viaOptions"); // set in the options dialog rather than stored before the start
    QTest::addColumn<bool>("shown");
    QTest::newRow("a folder") << "folder.exe" << false << false;
    QTest::newRow("a folder, from the options") << "folder.exe" << true << true;
    QTest::newRow("a text file") << "notes.txt" << false << true;
    QTest::newRow("a text file, from the options") << "notes.txt" << true << true;
    QTest::newRow("a text file named .exe") << "text.exe" << false << true;
    QTest::newRow("missing") << "gone.exe" << false << false;
    QTest::newRow("missing, from the options") << "gone.exe" << true << true;
}

void TestRunButton::calculatorPathThatCannotRun()
{
    QFETCH(QString, name);
    QFETCH(bool, viaOptions);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.exe"));
    writeFile(dir.filePath("notes.txt"));
    writeFile(dir.filePath("text.exe"), "just text, not a program\n");
    const QString path = dir.filePath(name);
    TemporarySettings settings;
    settings.setOption("ShowCalcBtn", "1");
    // When set via the options, a different path is stored first, so the tested path only arrives
    // through the dialog.
    settings.setOption("CalcPath", viaOptions ? dir.filePath("none.exe") : path);
    ProgramUnderTest program;
    ProgramStartSeam::reset(); // started for real, so that a file that is no program fails
    program.showExamWindow();
    if (viaOptions) {
        // The options dialog gets the path in Edit1 and its first CalcBtnItems choice clicked,
        // then is confirmed. Afterwards the hook goes back to confirming the start dialog.
        program.modal = [&](QDialog* window) {
            return operate(window, [&] {
                windows().OptionsForm->Edit1->setText(path);
                windows().OptionsForm->CalcBtnItems[0]->click();
                windows().OptionsForm->BitBtn1->click();
            });
        };
        windows().TestForm->Preferences1->trigger();
        program.modal = confirmStartDialog;
    }
    program.start(windows().TestForm->Action[0]);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QCOMPARE(windows().TestForm->CalcButton->isVisible(), shown);
    if (shown)
        windows().TestForm->CalcButton->click();
    // A message appears exactly when the button was shown and clicked, and each one must name the
    // path.
    QCOMPARE(program.messages.isEmpty(), !shown);
    for (const QString& message : program.messages)
        QVERIFY2(message.contains(path), qPrintable(message));
    // A failed calculator start must leave the exam running.
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
}

QTEST_MAIN(TestRunButton)
#include "tst_runbutton.moc"
