/*
 * Tests how the program reads, checks and writes its stored options, from first-run defaults
 * through bad values, damaged or odd settings files, links, and the order a save writes. Each test
 * prepares the settings before it constructs ProgramUnderTest, because the checks expect the
 * values to be taken up at start-up. It then inspects the exam form through windows().TestForm.
 * The anonymous-namespace helpers read the form's current option texts, save them through a
 * SettingsStore, and describe the filesystem entry at the settings path. HomeFolder redirects HOME
 * for tests that care what lies inside the home folder.
 */
#include "exam/NameUnit.h"
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "platform/ClickLabel.h"
#include "platform/FontColor.h"
#include "platform/ProductName.h"
#include "settings/OptionValues.h"
#include "settings/SettingsStore.h"
#include "store/Error.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text the window would write for this value now.
QString currentText(const QString& name)
{
    // Scans the name/text pairs that storedValues makes from the form's current options. An
    // unknown name gives an empty QString, so a comparison against a non-empty expectation fails
    // instead of matching by accident.
    for (const auto& [valueName, text] : storedValues(windows().TestForm->currentOptions()))
        if (valueName == name)
            return text;
    return QString();
}

// A fresh SettingsStore for ProductName is made on every call. Any failure of the write leaves
// this function as an exception, which saveMessage relies on.
void saveOptions()
{
    SettingsStore store(ProductName);
    windows().TestForm->saveOptions(store);
}

// Uses isHidden rather than isVisible, so the answer reflects whether the widget was hidden
// explicitly and does not depend on the window being on screen.
bool shown(QWidget* w)
{
    return !w->isHidden();
}

// The message a failed write of the options shows.
QString saveMessage()
{
    // An empty string means the save succeeded. Only the store's error type is caught, so any
    // other exception still ends the test.
    try {
        saveOptions();
    } catch (const VeldraError& e) {
        return e.message();
    }
    return QString();
}

// What stands at a path, without following a link: its type and identity, and where a link leads.
QString standing(const QString& path)
{
    // lstat describes a link itself rather than what it leads to, and the zero-initialised stat
    // keeps unused fields defined. Mode and inode show whether the entry was replaced between two
    // calls, and symLinkTarget is empty for anything but a link.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 %2 %3").arg(st.st_mode).arg(st.st_ino).arg(QFileInfo(path).symLinkTarget());
}

// Points the home folder elsewhere while it lives.
class HomeFolder {
public:
    // The old HOME is taken before the new one is set, and the destructor puts it back when the
    // object goes out of scope at the end of a test.
    explicit HomeFolder(const QString& path) : previous_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(path)); }
    ~HomeFolder() { qputenv("HOME", previous_); }

private:
    QByteArray previous_;
};

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without it, which
// QtTest runs once per row.
class TestStoredSettings : public QObject {
    Q_OBJECT

private slots:
    void firstRunDefaults();
    void answerControlsTakeTheAnswerFont();
    void allTwentyValuesSurviveARestart();
    void garbageGivesTheDefault_data();
    void garbageGivesTheDefault();
    void damagedFileGivesTheDefaults_data();
    void damagedFileGivesTheDefaults();
    void valueOfAnotherTypeStopsReading();
    void longDefaultTimeIsKeptAndOfferedAs600();
    void calculatorButton_data();
    void calculatorButton();
    void settingsFileThatIsNoFile_data();
    void settingsFileThatIsNoFile();
    void linkedSettingsFile_data();
    void linkedSettingsFile();
    void rewrittenInTheStoredOrder_data();
    void rewrittenInTheStoredOrder();
    void duplicateValueSavedOnce();
    void studySectionReadOnItsOwn_data();
    void studySectionReadOnItsOwn();
};

void TestStoredSettings::firstRunDefaults()
{
    TemporarySettings settings;
    ProgramUnderTest program;
    // The question text, the answer scroll box and the explanation are the three owners of a
    // stored font, and all three start with the same face and size.
    for (QWidget* owner :
         {static_cast<QWidget*>(windows().TestForm->QText), static_cast<QWidget*>(windows().TestForm->ScrollBox1),
          static_cast<QWidget*>(windows().TestForm->ExpText)}) {
        QCOMPARE(owner->font().family(), QString("MS Sans Serif"));
        QCOMPARE(owner->font().pointSize(), 10);
        QVERIFY(!owner->font().bold());
        QVERIFY(!owner->font().italic());
    }
    QCOMPARE(fontColor(windows().TestForm->QText), clBlack);
    QCOMPARE(fontColor(windows().TestForm->ScrollBox1), clBlack);
    QCOMPARE(fontColor(windows().TestForm->ExpText), clNavy);
    // Checks the explanation colour again through the palette, as the RGB value the navy constant
    // must produce.
    QCOMPARE(windows().TestForm->ExpText->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QVERIFY(!windows().TestForm->ShowLearnBtn);
    QVERIFY(!shown(windows().TestForm->LearnButton));
    QVERIFY(windows().TestForm->TimerOn);
    // Without stored options, the learn button is off and hidden, the timer is on, and the default
    // time is 90.
    QCOMPARE(windows().TestForm->DefaultTime, 90);
    // Without a Windows folder the program's own folder stands in, and the calculator is looked for there.
    QCOMPARE(windows().TestForm->WinDir, QCoreApplication::applicationDirPath());
    QCOMPARE(windows().TestForm->CalcPath, QCoreApplication::applicationDirPath() + "/Calc.exe");
    // The expectation depends on whether a calculator really sits in the program's folder, so the
    // test holds on machines with or without one.
    const bool calculator = QFileInfo(windows().TestForm->CalcPath).isFile();
    QCOMPARE(windows().TestForm->ShowCalcBtn, calculator);
    QCOMPARE(shown(windows().TestForm->CalcButton), calculator);
    // Reading writes nothing.
    QVERIFY(!QFile::exists(settings.path()));
}

void TestStoredSettings::answerControlsTakeTheAnswerFont()
{
    TemporarySettings settings;
    settings.setOption("AFontName", "Courier New");
    settings.setOption("AFontSize", "14");
    settings.setOption("AFontItalic", "1");
    // The stored colour 255 must come out as QColor(255, 0, 0) at the check below, so the low byte
    // of the number is red.
    settings.setOption("AFontColor", "255");
    ProgramUnderTest program;
    const QFont answer = windows().TestForm->ScrollBox1->font();
    QCOMPARE(answer.family(), QString("Courier New"));
    // All six answer slots, with their label, radio button and check box, must share the answer
    // font, and each label must take the answer colour.
    for (int n = 0; n < 6; ++n) {
        QCOMPARE(windows().TestForm->ALabel[n]->font(), answer);
        QCOMPARE(windows().TestForm->RadioButton[n]->font(), answer);
        QCOMPARE(windows().TestForm->CheckBox[n]->font(), answer);
        QCOMPARE(windows().TestForm->ALabel[n]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }
    QCOMPARE(windows().TestForm->ExhBtnA->font(), answer);
    QCOMPARE(windows().TestForm->ExhBtnB->font(), answer);
    // The question and the explanation have fonts of their own once loaded.
    QCOMPARE(windows().TestForm->QText->font().family(), QString("MS Sans Serif"));
    QVERIFY(!windows().TestForm->QText->font().italic());
    QCOMPARE(windows().TestForm->ExpText->font().pointSize(), 10);
}

void TestStoredSettings::allTwentyValuesSurviveARestart()
{
    TemporarySettings settings;
    // Holds the options as the form reports them right after saving, for comparison with what a
    // second run reads back.
    StoredOptions written;
    {
        ProgramUnderTest program;
        QFont question("Verdana", 12);
        question.setBold(true);
        windows().TestForm->QText->setFont(question);
        setFontColor(windows().TestForm->QText, 0x0000FF);
        QFont answer("Courier New", 9);
        answer.setItalic(true);
        windows().TestForm->ScrollBox1->setFont(answer);
        setFontColor(windows().TestForm->ScrollBox1, 0x008000);
        QFont explanation("Times New Roman", 14);
        explanation.setBold(true);
        explanation.setItalic(true);
        windows().TestForm->ExpText->setFont(explanation);
        // A system colour rather than a fixed RGB value, so that the save must store it in a form
        // that a later run can recognise.
        setFontColor(windows().TestForm->ExpText, clWindowText);
        windows().TestForm->ShowLearnBtn = true;
        windows().TestForm->TimerOn = false;
        windows().TestForm->ShowCalcBtn = false;
        windows().TestForm->DefaultTime = 45;
        windows().TestForm->CalcPath = "/opt/calc/Calc.exe";
        saveOptions();
        written = windows().TestForm->currentOptions();
    }
    // Checks the raw text on disk: false is written as 0, true as 1, and the system colour as the
    // negative number below.
    QCOMPARE(settings.option("DefaultTime"), QString("45"));
    QCOMPARE(settings.option("TimerOn"), QString("0"));
    QCOMPARE(settings.option("EXPFontColor"), QString("-2147483640"));
    QCOMPARE(settings.option("QFontBold"), QString("1"));

    ProgramUnderTest program;
    // The calculator file is missing, so the run hides its button; everything else is as written.
    written.showCalcBtn = false;
    // Compares every stored name with its text at once, so any of the twenty values that fails to
    // round-trip shows up here.
    QCOMPARE(storedValues(windows().TestForm->currentOptions()), storedValues(written));
    QVERIFY(windows().TestForm->QText->font().bold());
    QVERIFY(windows().TestForm->ScrollBox1->font().italic());
    // After reloading, the explanation follows the form's own window-text colour, which is what
    // the system colour resolves to.
    QCOMPARE(windows().TestForm->ExpText->palette().color(QPalette::WindowText),
             windows().TestForm->palette().color(QPalette::WindowText));
    QVERIFY(shown(windows().TestForm->LearnButton));
    QVERIFY(!windows().TestForm->TimerOn);
}

void TestStoredSettings::garbageGivesTheDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each row gives an option name, the text stored for it, and the text the form must report
    // after start-up. A rejected text falls back to that option's default.
    QTest::newRow("time in words") << "DefaultTime"
                                   << "ninety"
                                   << "90";
    QTest::newRow("time as a fraction") << "DefaultTime"
                                        << "1.5"
                                        << "90";
    // A number beyond the integer range is rejected rather than wrapped.
    QTest::newRow("time too large") << "DefaultTime"
                                    << "99999999999"
                                    << "90";
    // Flags accept only digits, so words such as off or true fall back to the default.
    QTest::newRow("timer as a word") << "TimerOn"
                                     << "off"
                                     << "1";
    QTest::newRow("learn button empty") << "ShowLearnBtn"
                                        << ""
                                        << "0";
    QTest::newRow("size in words") << "QFontSize"
                                   << "big"
                                   << "10";
    QTest::newRow("size zero") << "AFontSize"
                               << "0"
                               << "10";
    QTest::newRow("size of the largest integer") << "QFontSize"
                                                 << "2147483647"
                                                 << "10";
    // Rejects a size one past a limit; 513 must give the default 10.
    QTest::newRow("size just above the font dialog's") << "EXPFontSize"
                                                       << "513"
                                                       << "10";
    QTest::newRow("size negative") << "AFontSize"
                                   << "-10"
                                   << "10";
    // A colour name is not accepted; the expected text is the explanation's default colour as a
    // number.
    QTest::newRow("colour by name") << "EXPFontColor"
                                    << "navy"
                                    << "8388608";
    QTest::newRow("bold as a word") << "QFontBold"
                                    << "true"
                                    << "0";
    // Blanks around a digit are tolerated: " 1 " still turns italic on, whose default would be 0.
    QTest::newRow("italic with blanks") << "AFontItalic"
                                        << " 1 "
                                        << "1";
    QTest::newRow("empty name keeps the face") << "EXPFontName"
                                               << ""
                                               << "MS Sans Serif";
    // Very long inputs must be rejected like any other bad text, without overflow or delay.
    QTest::newRow("time of 100,000 digits") << "DefaultTime" << QString(100000, '9') << "90";
    QTest::newRow("timer of 100,000 letters") << "TimerOn" << QString(100000, 'x') << "1";
    // Embedded control characters make the size unreadable even though digits surround them.
    QTest::newRow("size with control characters")
        << "QFontSize" << QString("1") + QChar(0) + QChar(1) + QChar(0x7f) + "2"
        << "10";
    // Text has no wrong value: a long one is kept whole.
    QTest::newRow("path of 100,000 characters") << "CalcPath"
                                                << "/" + QString(99999, 'p') << "/" + QString(99999, 'p');
}

// Only one option is stored, so every other value keeps its default and cannot disturb the check.
void TestStoredSettings::garbageGivesTheDefault()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    TemporarySettings settings;
    settings.setOption(name, text);
    ProgramUnderTest program;
    QTEST(currentText(name), "expected");
    // A bad value is replaced silently; start-up must show no message for it.
    QVERIFY(program.messages.isEmpty());
}

void TestStoredSettings::damagedFileGivesTheDefaults_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("defaultTime");
    // A megabyte of filler, used to test long lines, comments, section names and values.
    const QByteArray megabyte(1 << 20, 'x');
    QTest::newRow("binary bytes in a value") << QByteArray("[Options]\nDefaultTime=4") + '\0' + "\xff\xfe" + "5\n"
                                             << 90;
    QTest::newRow("not UTF-8") << QByteArray("[Options]\nDefaultTime=\xc3\x28\xa0\n") << 90;
    // A long line or comment before the value must not stop it from being read, so these rows
    // expect 45.
    QTest::newRow("a 1 MB line before the value") << "[Options]\n" + megabyte + "\nDefaultTime=45\n" << 45;
    QTest::newRow("a 1 MB comment before the value") << "[Options]\n;" + megabyte + "\nDefaultTime=45\n" << 45;
    // With a huge section name the value is not under the options section, so the default 90
    // holds.
    QTest::newRow("a 1 MB section name") << "[" + megabyte + "]\nDefaultTime=45\n" << 90;
    QTest::newRow("a 1 MB value") << "[Options]\nDefaultTime=" + QByteArray(1 << 20, '7') + "\n" << 90;
    // Filled by a fixed formula so every run feeds the same bytes.
    QByteArray noise(64 * 1024, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 256);
    QTest::newRow("random bytes") << noise << 90;
}

void TestStoredSettings::damagedFileGivesTheDefaults()
{
    QFETCH(QByteArray, contents);
    TemporarySettings settings;
    settings.writeFile(contents);
    ProgramUnderTest program;
    // Damaged bytes produce no message at all; the values simply come out as defaults.
    QCOMPARE(program.messages, QStringList());
    QTEST(windows().TestForm->DefaultTime, "defaultTime");
    QVERIFY(windows().TestForm->TimerOn);
    QVERIFY(!windows().TestForm->ShowLearnBtn);
    QCOMPARE(windows().TestForm->QText->font().pointSize(), 10);
    // Reading leaves the file as it was.
    QCOMPARE(settings.contents(), contents);
}

void TestStoredSettings::valueOfAnotherTypeStopsReading()
{
    // ShowCalcBtn is stored as a byte array, a type the reader does not expect for a flag, and
    // TimerOn and DefaultTime follow it in the file.
    TemporarySettings settings;
    settings.writeFile("[Options]\nQFontName=Verdana\nShowLearnBtn=1\nShowCalcBtn=@ByteArray(1)\nTimerOn=0\n"
                       "DefaultTime=30\n");
    ProgramUnderTest program;
    // The one message names the offending value.
    QCOMPARE(program.messages, QStringList{"Invalid data type for 'ShowCalcBtn'"});
    // What was read before stays; what was not keeps its default, and the buttons follow.
    QCOMPARE(windows().TestForm->QText->font().family(), QString("Verdana"));
    QVERIFY(windows().TestForm->ShowLearnBtn);
    QVERIFY(shown(windows().TestForm->LearnButton));
    QVERIFY(windows().TestForm->TimerOn);
    // DefaultTime=30 came after the bad value, so it is not read and 90 stays.
    QCOMPARE(windows().TestForm->DefaultTime, 90);
    QVERIFY(!shown(windows().TestForm->CalcButton));
}

// A stored time of 9000 is kept as it is, but the name dialog offers at most 600.
void TestStoredSettings::longDefaultTimeIsKeptAndOfferedAs600()
{
    TemporarySettings settings;
    settings.setOption("DefaultTime", "9000");
    ProgramUnderTest program;
    QCOMPARE(windows().TestForm->DefaultTime, 9000);
    program.showExamWindow();
    int offered = 0;
    // Intercepts every modal dialog and answers Cancel. Only for the name form does it first
    // record the spin box value the user would see.
    program.modal = [&](QDialog* window) {
        if (window == windows().NameForm)
            offered = windows().NameForm->SpinEdit1->value();
        return ModalResult::Cancel;
    };
    // Starting the first action opens the name form, whose spin box the hook reads.
    program.start(windows().TestForm->Action[0]);
    QCOMPARE(offered, 600);
    // Cancelling leaves the stored time untouched, and saving writes 9000 back unchanged.
    QCOMPARE(windows().TestForm->DefaultTime, 9000);
    saveOptions();
    QCOMPARE(settings.option("DefaultTime"), QString("9000"));
}

void TestStoredSettings::calculatorButton_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("visible");
    // The button shows only when the file exists and the stored flag is 1.
    QTest::newRow("there, shown") << true << "1" << true;
    QTest::newRow("there, not shown") << true << "0" << false;
    QTest::newRow("missing") << false << "1" << false;
}

void TestStoredSettings::calculatorButton()
{
    QFETCH(bool, fileThere);
    QFETCH(QString, stored);
    QFETCH(bool, visible);
    TemporarySettings settings;
    // A temporary folder stands as the place where the calculator is looked for; whether the file
    // exists is controlled per row.
    QTemporaryDir windowsFolder;
    const QString calc = windowsFolder.filePath("Calc.exe");
    if (fileThere) {
        // Opening for writing creates an empty file, which is enough for the calculator to count
        // as there.
        QFile file(calc);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    settings.setOption("CalcPath", calc);
    settings.setOption("ShowCalcBtn", stored);
    ProgramUnderTest program;
    QCOMPARE(shown(windows().TestForm->CalcButton), visible);
    // The in-memory flag follows what is shown, even when the stored value says 1.
    QCOMPARE(windows().TestForm->ShowCalcBtn, visible);
    if (fileThere)
        QCOMPARE(windows().TestForm->CalcButton->CommandLine(), calc);
    // A missing calculator hides the button for this run only; the stored setting stays.
    QCOMPARE(settings.option("ShowCalcBtn"), stored);
}

void TestStoredSettings::settingsFileThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    // Each row names a kind of entry to put at the settings path and a phrase the resulting
    // message must contain.
    QTest::newRow("named pipe") << "pipe"
                                << "is a named pipe, not a regular file.";
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "is a link to /dev/zero, which is a device, not a regular file.";
    QTest::newRow("link to a named pipe") << "link to pipe"
                                          << "which is a named pipe, not a regular file.";
    QTest::newRow("folder") << "folder"
                            << "is a folder, not a regular file.";
    QTest::newRow("link to nothing") << "dangling"
                                     << "which does not exist.";
    QTest::newRow("link out of reach") << "outside"
                                       << "outside your home folder.";
    QTest::newRow("larger than 4 MB") << "large"
                                      << "is larger than 4 MB.";
}

void TestStoredSettings::settingsFileThatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    TemporarySettings settings;
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    // HOME points to a fresh temporary folder, so a file in the other temporary folder lies
    // outside it.
    const HomeFolder homeFolder(home.path());
    const QString path = settings.path();
    // A name in the same folder as the settings path, used as the far end of links.
    const QString beside = QFileInfo(path).dir().filePath("beside");
    const QByteArray stored = "[Options]\nDefaultTime=45\n";
    if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == "zero")
        QVERIFY(QFile::link("/dev/zero", path));
    if (kind == "link to pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(beside).constData(), 0600), 0);
        QVERIFY(QFile::link(beside, path));
    }
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    if (kind == "dangling")
        QVERIFY(QFile::link(beside, path));
    if (kind == "outside") {
        // A real settings file with a time of 45, which must still be ignored because the link
        // leads outside the home folder.
        QFile file(elsewhere.filePath("Veldra 4.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(stored) == stored.size());
        file.close();
        QVERIFY(QFile::link(file.fileName(), path));
    }
    if (kind == "large")
        settings.writeFile(stored + ';' + QByteArray(4 * 1024 * 1024, 'x') + '\n');
    // Snapshot of the entry at the path, to show later that neither start-up nor a save replaced
    // it.
    const QString before = standing(path);
    // Only these two kinds are regular files whose bytes can be read and compared afterwards.
    const bool regular = kind == "large" || kind == "outside";
    const QByteArray contents = regular ? settings.contents() : QByteArray();

    // Start-up neither waits nor reads without end: the defaults, and a message naming the file.
    ProgramUnderTest program;
    // Exactly one message, naming the file, giving the reason, and closing with the fallback
    // sentence.
    QCOMPARE(program.messages.size(), 1);
    QVERIFY2(program.messages[0].startsWith("The settings file " + path + ' '), qPrintable(program.messages[0]));
    QVERIFY2(program.messages[0].contains(why), qPrintable(program.messages[0]));
    QVERIFY(program.messages[0].endsWith("\nThe default settings are used."));
    QCOMPARE(windows().TestForm->DefaultTime, 90);
    // The defaults include the calculator path in the program's folder, not anything read through
    // the entry.
    QCOMPARE(windows().TestForm->CalcPath, QCoreApplication::applicationDirPath() + "/Calc.exe");

    // Saving replaces nothing and says why.
    const QString message = saveMessage();
    QVERIFY2(message.startsWith("Failed to set data for 'QFontName'\nThe settings file " + path + ' '),
             qPrintable(message));
    QVERIFY2(message.contains(why), qPrintable(message));
    QCOMPARE(standing(path), before);
    // Confirms the device is still a device and was not overwritten by the save.
    QVERIFY(QFileInfo::exists("/dev/zero") && !QFileInfo("/dev/zero").isFile());
    if (regular)
        QCOMPARE(settings.contents(), contents);
}

void TestStoredSettings::linkedSettingsFile_data()
{
    QTest::addColumn<bool>("inHome");
    // A link to a regular file is accepted whether its target lies inside the home folder or
    // beside the link itself.
    QTest::newRow("to a file in the home folder") << true;
    QTest::newRow("to a file beside the link") << false;
}

void TestStoredSettings::linkedSettingsFile()
{
    QFETCH(bool, inHome);
    TemporarySettings settings;
    QTemporaryDir home;
    const HomeFolder homeFolder(home.path());
    // A subfolder of the redirected home, for the case where the target lies inside it.
    QVERIFY(QDir(home.path()).mkdir("dotfiles"));
    const QString target =
        inHome ? home.filePath("dotfiles/veldra.ini") : QFileInfo(settings.path()).dir().filePath("veldra.ini");
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Options]\nDefaultTime=45\n");
    file.close();
    QVERIFY(QFile::link(target, settings.path()));
    ProgramUnderTest program;
    QCOMPARE(program.messages, QStringList());
    QCOMPARE(windows().TestForm->DefaultTime, 45);
    // The file the link leads to is replaced; the link stays.
    windows().TestForm->ShowLearnBtn = true;
    saveOptions();
    // The link still leads to the same target after saving, so the save wrote through it and did
    // not replace it.
    QCOMPARE(QFileInfo(settings.path()).symLinkTarget(), target);
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY(text.contains("ShowLearnBtn=1\n"));
    // Values already on disk survive the rewrite next to the one just changed.
    QVERIFY(text.contains("DefaultTime=45\n"));
}

namespace {

// The twenty names the program owns, in the order a save writes them under the options section.
const QStringList StoredOrder = {"QFontName",     "QFontColor",   "QFontSize",    "DefaultTime", "QFontBold",
                                 "QFontItalic",   "AFontName",    "AFontColor",   "AFontSize",   "AFontBold",
                                 "AFontItalic",   "EXPFontName",  "EXPFontColor", "EXPFontSize", "EXPFontBold",
                                 "EXPFontItalic", "ShowLearnBtn", "TimerOn",      "ShowCalcBtn", "CalcPath"};

} // namespace

void TestStoredSettings::rewrittenInTheStoredOrder_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("after");
    // Every owned name in reverse order, all empty except a time of 45, so the reread can be
    // checked.
    QByteArray reversed = "[Options]\n";
    for (auto name = StoredOrder.crbegin(); name != StoredOrder.crend(); ++name)
        reversed += name->toLatin1() + '=' + (*name == "DefaultTime" ? "45" : "") + '\n';
    QTest::newRow("in reverse") << reversed << StoredOrder;
    QTest::newRow("some, among lines of others")
        << QByteArray("[Options]\nTheirs=1\nCalcPath=/bin/true\nMine=2\nDefaultTime=45\nTimerOn=0\n")
        << StoredOrder + QStringList{"Theirs", "Mine"};
    QTest::newRow("only lines of others")
        << QByteArray("[Options]\nMine=2\nTheirs=1\n") << StoredOrder + QStringList{"Mine", "Theirs"};
    // Only another section exists, so its DefaultTime=5 is not read, and the save adds a new
    // options section.
    QTest::newRow("no section yet") << QByteArray("[Elsewhere]\nDefaultTime=5\n") << StoredOrder;
}

void TestStoredSettings::rewrittenInTheStoredOrder()
{
    QFETCH(QByteArray, before);
    TemporarySettings settings;
    settings.writeFile(before);
    // Taken before the save, so the comparison shows the other section kept its names unchanged.
    const QStringList elsewhere = settings.names("Elsewhere");
    {
        ProgramUnderTest program;
        saveOptions();
    }
    QTEST(settings.names(), "after");
    // What the program does not own is kept, values and all.
    QCOMPARE(settings.names("Elsewhere"), elsewhere);
    if (before.contains("Theirs=1"))
        QCOMPARE(settings.option("Theirs"), QString("1"));
    // And what it owns is read as written.
    ProgramUnderTest program;
    if (before.contains("DefaultTime=45"))
        QCOMPARE(windows().TestForm->DefaultTime, 45);
}

void TestStoredSettings::duplicateValueSavedOnce()
{
    TemporarySettings settings;
    // DefaultTime appears three times across a repeated section header, and 50 is the last.
    // TimerOn=0 from the first part must also count.
    settings.writeFile("[Options]\nDefaultTime=30\nTimerOn=0\nDefaultTime=45\n[Options]\nDefaultTime=50\n");
    {
        ProgramUnderTest program;
        // The last one counts, as QSettings reads it.
        QCOMPARE(windows().TestForm->DefaultTime, 50);
        windows().TestForm->DefaultTime = 60;
        saveOptions();
    }
    // The save leaves one DefaultTime line, carrying the new value 60.
    QCOMPARE(settings.names().count("DefaultTime"), 1);
    QCOMPARE(settings.option("DefaultTime"), QString("60"));
    ProgramUnderTest program;
    QCOMPARE(windows().TestForm->DefaultTime, 60);
    QVERIFY(!windows().TestForm->TimerOn);
}

void TestStoredSettings::studySectionReadOnItsOwn_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("defaultTime");
    QTest::addColumn<QDate>("examDate");
    QTest::addColumn<int>("extraTime");
    // The study section is read whether it comes before or after the options section.
    QTest::newRow("both read") << QByteArray("[Study]\nExtraTime=100\nExamDate=2027-03-15\n[Options]\nDefaultTime=45\n")
                               << QStringList() << 45 << QDate(2027, 3, 15) << 100;
    // The bad option stops the options from being read, so the time is 90, while the study date is
    // still read. ExtraTime is absent, so it is 0.
    QTest::newRow("a damaged option")
        << QByteArray("[Options]\nShowCalcBtn=@ByteArray(1)\nDefaultTime=45\n[Study]\nExamDate=2027-03-15\n")
        << QStringList{"Invalid data type for 'ShowCalcBtn'"} << 90 << QDate(2027, 3, 15) << 0;
    // A bad study value stops only the study section: the date is invalid and ExtraTime, which
    // follows it, stays 0, while the time of 45 is read.
    QTest::newRow("a damaged study value")
        << QByteArray("[Options]\nDefaultTime=45\n[Study]\nExamDate=@ByteArray(x)\nExtraTime=50\n")
        << QStringList{"Invalid data type for 'ExamDate'"} << 45 << QDate() << 0;
    // An unreadable date gives an invalid QDate without a message, and ExtraTime=30 still comes
    // out as 0 alongside it.
    QTest::newRow("values that mean nothing")
        << QByteArray("[Study]\nExamDate=next spring\nExtraTime=30\n") << QStringList() << 90 << QDate() << 0;
}

void TestStoredSettings::studySectionReadOnItsOwn()
{
    QFETCH(QByteArray, contents);
    TemporarySettings settings;
    settings.writeFile(contents);
    ProgramUnderTest program;
    QTEST(program.messages, "messages");
    QTEST(windows().TestForm->DefaultTime, "defaultTime");
    QTEST(windows().TestForm->examDate(), "examDate");
    QTEST(windows().TestForm->extraTime(), "extraTime");
}

// Generates the main function that creates the application object and runs every slot of the test
// class.
QTEST_MAIN(TestStoredSettings)
#include "tst_storedsettings.moc"
