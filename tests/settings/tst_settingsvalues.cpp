/*
 * Checks the text forms that options take in the settings file and the code that reads and writes
 * them. This covers integers, booleans, colours, dates and extra times to and from text, fonts
 * rebuilt from stored parts, the table of twenty option values in its order, SettingsStore over an
 * INI file, and IniText editing that keeps sections and keys it does not know. Store tests run
 * while a TemporarySettings names the file that SettingsStore uses. readBack reads every setting
 * through one OptionReader so that missing, stored and rewritten values can be compared with their
 * defaults.
 */
#include "fixtures/TemporarySettings.h"
#include "platform/FontColor.h"
#include "settings/IniText.h"
#include "settings/OptionValues.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"
#include "store/Error.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QSettings>
#include <QtTest>

// Data-driven cases pair a _data slot that adds rows with a test slot that fetches them.
class TestSettingsValues : public QObject {
    Q_OBJECT

private slots:
    void integerTexts_data();
    void integerTexts();
    void booleanTexts_data();
    void booleanTexts();
    void colourValues_data();
    void colourValues();
    void systemColourComesFromThePalette();
    void loadedFonts_data();
    void loadedFonts();
    void twentyValuesInTheirOrder();
    void defaultCalculatorAndConfigFolder();
    void storeReadsAndWritesText();
    void storeRefusesAValueOfAnotherType_data();
    void storeRefusesAValueOfAnotherType();
    void storeLivesInTheUsersConfigFolder();
    void writtenTexts_data();
    void writtenTexts();
    void fileKeepsWhatItDoesNotKnow();
    void valuePlacedOnce_data();
    void valuePlacedOnce();
    void eachValueRoundTrips_data();
    void eachValueRoundTrips();
    void dateTexts_data();
    void dateTexts();
    void extraTimes_data();
    void extraTimes();
};

// Only decimal digits with an optional sign and blanks around them pass. Fractions, exponents,
// hex, trailing letters, a lone sign and values past the int range all give the fallback, which is
// -1 here.
void TestSettingsValues::integerTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "90" << 90;
    QTest::newRow("negative") << "-2147483640" << -2147483640;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("blanks around") << " 42 " << 42;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("letters") << "ninety" << -1;
    QTest::newRow("fraction") << "1.5" << -1;
    QTest::newRow("exponent") << "1e3" << -1;
    QTest::newRow("hexadecimal") << "0x10" << -1;
    // One past the largest int is refused instead of wrapping to a negative number.
    QTest::newRow("too large") << "2147483648" << -1;
    QTest::newRow("sign only") << "-" << -1;
    QTest::newRow("digits then letters") << "90min" << -1;
    // Digits from another script are refused.
    QTest::newRow("other script's digits") << QString::fromUtf8("\u0669\u0660") << -1;
}

void TestSettingsValues::integerTexts()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(integerFromText(text, -1), value);
    // A parsed value written back with integerText parses to the same value.
    if (value != -1)
        QCOMPARE(integerFromText(integerText(value), -1), value);
}

// Any integer other than 0 reads as true. Text that is not an integer gives the fallback, so empty
// text and a word follow the default.
void TestSettingsValues::booleanTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whenDefaultFalse");
    QTest::addColumn<bool>("whenDefaultTrue");
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("any other number") << "-3" << true << true;
    QTest::newRow("empty") << "" << false << true;
    QTest::newRow("word") << "true" << false << true;
}

void TestSettingsValues::booleanTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, whenDefaultFalse);
    QFETCH(bool, whenDefaultTrue);
    QCOMPARE(boolFromText(text, false), whenDefaultFalse);
    QCOMPARE(boolFromText(text, true), whenDefaultTrue);
    QCOMPARE(boolText(true), QString("1"));
    QCOMPARE(boolText(false), QString("0"));
}

// The file form puts red in the low byte, green in the middle and blue in the high byte, so RGB
// 0x12, 0x34, 0x56 becomes 0x563412.
void TestSettingsValues::colourValues_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("value");
    QTest::newRow("black") << QColor(Qt::black) << 0;
    QTest::newRow("red is the low byte") << QColor(255, 0, 0) << 0x0000FF;
    QTest::newRow("green") << QColor(0, 128, 0) << 0x008000;
    // Blue 128 in the high byte is 128 × 65536 = 8388608.
    QTest::newRow("navy") << QColor(0, 0, 128) << 8388608;
    QTest::newRow("mixed") << QColor(0x12, 0x34, 0x56) << 0x563412;
}

void TestSettingsValues::colourValues()
{
    QFETCH(QColor, colour);
    QFETCH(int, value);
    QCOMPARE(colorValue(colour), value);
    QCOMPARE(colorFromValue(value), colour);
}

// Negative values are system colours and map to palette roles, not RGB. A widget keeps the stored
// number, so the same value is written back.
void TestSettingsValues::systemColourComesFromThePalette()
{
    QCOMPARE(clWindowText, -2147483640);
    QCOMPARE(integerText(clWindowText), QString("-2147483640"));
    QCOMPARE(colorFromValue(clWindowText), QApplication::palette().color(QPalette::WindowText));
    // 0x80000005 reads as the palette's Base colour, as clWindowText reads as WindowText.
    QCOMPARE(colorFromValue(int32_t(0x80000005)), QApplication::palette().color(QPalette::Base));

    // A control keeps the very value it was given, so a system colour is written back as one.
    QWidget owner;
    setFontColor(&owner, clWindowText);
    // Read back as clWindowText, not as the RGB the palette gave it.
    QCOMPARE(fontColor(&owner), clWindowText);
    setFontColor(&owner, clNavy);
    QCOMPARE(owner.palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(fontColor(&owner), clNavy);
}

// A stored name replaces the face only when it is not empty. Bold and italic can only be switched
// on. A size outside 1 to 512 becomes 10.
void TestSettingsValues::loadedFonts_data()
{
    QTest::addColumn<QFont>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("boldAfter");
    QTest::addColumn<bool>("italicAfter");

    const QFont plain(QStringLiteral("MS Sans Serif"), 10);
    QFont bold = plain;
    bold.setBold(true);
    QTest::newRow("a name replaces the face")
        << plain << "Verdana" << 12 << false << false << "Verdana" << 12 << false << false;
    QTest::newRow("no name keeps the face")
        << plain << "" << 10 << false << false << "MS Sans Serif" << 10 << false << false;
    QTest::newRow("bold and italic are added")
        << plain << "" << 10 << true << true << "MS Sans Serif" << 10 << true << true;
    QTest::newRow("a false bold takes nothing away")
        << bold << "" << 10 << false << false << "MS Sans Serif" << 10 << true << false;
    QTest::newRow("a size below 1 gives 10")
        << plain << "" << 0 << false << false << "MS Sans Serif" << 10 << false << false;
    QTest::newRow("a negative size gives 10")
        << plain << "" << -12 << false << false << "MS Sans Serif" << 10 << false << false;
    QTest::newRow("the largest size the font dialog offers is kept")
        << plain << "" << 512 << false << false << "MS Sans Serif" << 512 << false << false;
    QTest::newRow("a size above it gives 10")
        << plain << "" << 513 << false << false << "MS Sans Serif" << 10 << false << false;
    QTest::newRow("the largest integer gives 10")
        << plain << "" << 2147483647 << false << false << "MS Sans Serif" << 10 << false << false;
}

void TestSettingsValues::loadedFonts()
{
    QFETCH(QFont, before);
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    // The braces fill StoredFont in field order: name, colour, size, bold, italic. The colour
    // plays no part in loadedFont's result here.
    const QFont font = loadedFont(before, {name, 0, size, bold, italic});
    QTEST(font.family(), "family");
    QTEST(font.pointSize(), "points");
    QTEST(font.bold(), "boldAfter");
    QTEST(font.italic(), "italicAfter");
    // Every property counts as set on the result, so a widget given this font inherits none of it
    // from its parent.
    QCOMPARE(font.resolveMask(), uint(QFont::AllPropertiesResolved));
    // storedFont takes the face and point size back from the font and the colour as passed.
    const StoredFont back = storedFont(font, clNavy);
    QCOMPARE(back.name, font.family());
    QCOMPARE(back.size, font.pointSize());
    QCOMPARE(back.color, clNavy);
}

// storedValues gives each font as name, colour, size, bold, italic, except that DefaultTime comes
// between the question's size and bold. Then come the three switches and CalcPath. Booleans are
// written as 1 or 0 and colours in decimal.
void TestSettingsValues::twentyValuesInTheirOrder()
{
    StoredOptions o;
    o.question = {"Arial", 255, 12, true, false};
    o.answer = {"Verdana", 0, 9, false, true};
    o.explanation = {"Times", clWindowText, 14, true, true};
    o.showLearnBtn = true;
    o.timerOn = false;
    o.showCalcBtn = false;
    o.defaultTime = 9000;
    o.calcPath = "/opt/calc/Calc.exe";
    const QList<std::pair<QString, QString>> expected = {{"QFontName", "Arial"},
                                                         {"QFontColor", "255"},
                                                         {"QFontSize", "12"},
                                                         {"DefaultTime", "9000"},
                                                         {"QFontBold", "1"},
                                                         {"QFontItalic", "0"},
                                                         {"AFontName", "Verdana"},
                                                         {"AFontColor", "0"},
                                                         {"AFontSize", "9"},
                                                         {"AFontBold", "0"},
                                                         {"AFontItalic", "1"},
                                                         {"EXPFontName", "Times"},
                                                         {"EXPFontColor", "-2147483640"},
                                                         {"EXPFontSize", "14"},
                                                         {"EXPFontBold", "1"},
                                                         {"EXPFontItalic", "1"},
                                                         {"ShowLearnBtn", "1"},
                                                         {"TimerOn", "0"},
                                                         {"ShowCalcBtn", "0"},
                                                         {"CalcPath", "/opt/calc/Calc.exe"}};
    QCOMPARE(storedValues(o), expected);
}

// defaultCalcPath adds a native separator and Calc.exe to the folder. userConfigFolder takes its
// first argument only when that is an absolute path, and otherwise uses the home folder's .config.
void TestSettingsValues::defaultCalculatorAndConfigFolder()
{
    QCOMPARE(defaultCalcPath("/opt/veldra"), QDir::toNativeSeparators("/opt/veldra/") + "Calc.exe");
    QCOMPARE(userConfigFolder("/tmp/cfg", "/home/ann"), QString("/tmp/cfg"));
    QCOMPARE(userConfigFolder("", "/home/ann"), QString("/home/ann/.config"));
    // A relative XDG_CONFIG_HOME is to be ignored.
    QCOMPARE(userConfigFolder("cfg", "/home/ann"), QString("/home/ann/.config"));
}

void TestSettingsValues::storeReadsAndWritesText()
{
    TemporarySettings file;
    // Works on the TemporarySettings file, which location names while that object lives, as
    // storeLivesInTheUsersConfigFolder shows.
    SettingsStore store("Veldra 4");
    QCOMPARE(store.readString("Options", "CalcPath", "none"), QString("none"));
    QCOMPARE(store.readInteger("Options", "DefaultTime", 90), 90);
    store.writeString("Options", "DefaultTime", "45");
    // The comma is quoted when written, as writtenTexts shows, so the value reads back as one
    // string rather than a list.
    store.writeString("Options", "CalcPath", "/a path, with a comma/Calc.exe");
    QCOMPARE(store.readInteger("Options", "DefaultTime", 90), 45);
    QCOMPARE(file.option("DefaultTime"), QString("45"));
    // On disk at once, read back by any other store.
    QCOMPARE(SettingsStore("Veldra 4").readString("Options", "CalcPath", ""),
             QString("/a path, with a comma/Calc.exe"));
    QVERIFY(file.contents().contains("[Options]"));
    // 'zero' is not an integer, so readBool gives the default, true.
    file.setOption("TimerOn", "zero");
    QCOMPARE(SettingsStore("Veldra 4").readBool("Options", "TimerOn", true), true);
}

// QSettings' @-forms for bytes, a variant and a point. The store only accepts plain text.
void TestSettingsValues::storeRefusesAValueOfAnotherType_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("bytes") << QByteArray("QFontSize=@ByteArray(12)");
    QTest::newRow("number") << QByteArray("QFontSize=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\f)");
    QTest::newRow("point") << QByteArray("QFontSize=@Point(1 2)");
}

void TestSettingsValues::storeRefusesAValueOfAnotherType()
{
    QFETCH(QByteArray, line);
    TemporarySettings file;
    file.writeFile("[Options]\n" + line + "\n");
    const SettingsStore store("Veldra 4");
    try {
        // Such a value throws an error carrying the message below instead of falling back to the
        // default of 10.
        store.readInteger("Options", "QFontSize", 10);
        QFAIL("a value of another type was read");
    } catch (const VeldraError& e) {
        QCOMPARE(e.message(), QString("Invalid data type for 'QFontSize'"));
    }
}

// Checks only the path that location computes: XDG_CONFIG_HOME when set, otherwise the home
// folder's .config, each followed by the name plus .ini, and the TemporarySettings path while one
// is alive.
void TestSettingsValues::storeLivesInTheUsersConfigFolder()
{
#ifdef Q_OS_WIN
    QSKIP("the settings live in the registry");
#endif
    // Only where the file is named; nothing is read or written there.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/some-config");
    QCOMPARE(SettingsStore::location("Veldra 4"), QString("/tmp/some-config/Veldra 4.ini"));
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(SettingsStore::location("Veldra 4"), QDir::homePath() + "/.config/Veldra 4.ini");
    {
        TemporarySettings file;
        QCOMPARE(SettingsStore::location("Veldra 4"), file.path());
    }
    // Puts back a variable that was set before. One that was unset or empty stays unset.
    if (!previous.isEmpty())
        qputenv("XDG_CONFIG_HOME", previous);
}

// Plain text, including non-ASCII letters, is written as it is. Text with a backslash, a comma,
// blanks at either end, a quote, a semicolon or a line break is quoted with backslash escapes. A
// leading @ is doubled so it is not read as one of QSettings' typed forms.
void TestSettingsValues::writtenTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "MS Sans Serif"
                           << "MS Sans Serif";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("number") << "-2147483640"
                            << "-2147483640";
    QTest::newRow("windows path") << "C:\\WINDOWS\\Calc.exe"
                                  << "\"C:\\\\WINDOWS\\\\Calc.exe\"";
    QTest::newRow("comma") << "/opt/a,b/Calc.exe"
                           << "\"/opt/a,b/Calc.exe\"";
    QTest::newRow("blanks at the ends") << " x "
                                        << "\" x \"";
    QTest::newRow("quotes") << "say \"hi\""
                            << "\"say \\\"hi\\\"\"";
    QTest::newRow("comment sign") << "a;b"
                                  << "\"a;b\"";
    QTest::newRow("line break") << "a\nb"
                                << "\"a\\nb\"";
    QTest::newRow("leading at") << "@home"
                                << "@@home";
    QTest::newRow("accents") << QString::fromUtf8("Z\u00fcrich Sans") << QString::fromUtf8("Z\u00fcrich Sans");
}

void TestSettingsValues::writtenTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    // textOfWritten undoes writtenText exactly for every row.
    QCOMPARE(writtenText(text), written);
    QCOMPARE(textOfWritten(written), std::optional<QString>(text));
    // QSettings reads the file the same way, so the usual tools can look at it.
    TemporarySettings file;
    file.setOption("CalcPath", text);
    // QSettings must read the same text from the written file.
    QCOMPARE(QSettings(file.path(), QSettings::IniFormat).value("Options/CalcPath").toString(), text);
    QCOMPARE(file.option("CalcPath"), text);
}

// Parsing and writing back keeps other sections, blank lines and unknown keys such as Extra,
// though the leading comment line is not written back.
void TestSettingsValues::fileKeepsWhatItDoesNotKnow()
{
    const QByteArray before = "; written by hand\n[General]\nother=@Variant(\\0)\n\n[Options]\nTimerOn=0\nExtra=x\n";
    IniText ini = parseIni(before);
    QCOMPARE(iniValue(ini, "Options", "TimerOn"), std::optional<QString>("0"));
    QCOMPARE(iniValue(ini, "Options", "DefaultTime"), std::nullopt);
    // TimerOn is replaced where it stands, and DefaultTime at position 1 lands right after it,
    // ahead of Extra. A section not yet in the file is added at the end after a blank line.
    setIniValue(ini, "Options", "TimerOn", "1", 0);
    setIniValue(ini, "Options", "DefaultTime", "90", 1);
    QCOMPARE(iniBytes(ini),
             QByteArray("[General]\nother=@Variant(\\0)\n\n[Options]\nTimerOn=1\nDefaultTime=90\nExtra=x\n"));
    setIniValue(ini, "Fresh", "a", "b", 0);
    QVERIFY(iniBytes(ini).endsWith("\n[Fresh]\na=b\n"));
}

// The position counts among the section's other keys, and anything past the end places the key
// last. Every other copy of the key is removed, even one in a later section of the same name,
// which is left empty.
void TestSettingsValues::valuePlacedOnce_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("moved to the front") << QByteArray("[Options]\nb=2\na=1\n") << 0
                                        << QByteArray("[Options]\na=9\nb=2\n");
    QTest::newRow("past the end goes last")
        << QByteArray("[Options]\na=1\nb=2\n") << 7 << QByteArray("[Options]\nb=2\na=9\n");
    QTest::newRow("every duplicate goes")
        << QByteArray("[Options]\na=1\nb=2\na=3\na=4\n") << 1 << QByteArray("[Options]\nb=2\na=9\n");
    QTest::newRow("a second section of that name loses it")
        << QByteArray("[Options]\nb=2\n[Other]\na=5\n[Options]\na=3\n") << 0
        << QByteArray("[Options]\na=9\nb=2\n\n[Other]\na=5\n\n[Options]\n");
    QTest::newRow("a new section") << QByteArray("[Other]\nx=1\n") << 0
                                   << QByteArray("[Other]\nx=1\n\n[Options]\na=9\n");
}

void TestSettingsValues::valuePlacedOnce()
{
    QFETCH(QByteArray, before);
    QFETCH(int, position);
    IniText ini = parseIni(before);
    setIniValue(ini, "Options", "a", "9", position);
    QTEST(iniBytes(ini), "after");
    QCOMPARE(iniValue(ini, "Options", "a"), std::optional<QString>("9"));
}

namespace {

// The folder given to the table and the reader, from which CalcPath's default is built.
const QString WinDir = QStringLiteral("/opt/windows");

// Every value as a reader gives it, each read in the order of the table.
QList<std::pair<QString, QString>> readBack()
{
    const SettingsStore store("Veldra 4");
    // One reader for every setting, so each read adds to reader.values, which storedText turns
    // back into the file's text.
    OptionReader reader(store, WinDir);
    QList<std::pair<QString, QString>> values;
    for (const StoredSetting& setting : storedSettings(WinDir)) {
        reader.read(setting);
        values.append({setting.name, storedText(setting, reader.values)});
    }
    return values;
}

} // namespace

// One row per setting: its section, its name, the text read when it is missing, and a stored text
// to read back. "Times, New" carries a comma and 512 is the largest size kept.
void TestSettingsValues::eachValueRoundTrips_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("stored");
    const auto row = [](const char* name, const QString& def, const QString& stored) {
        QTest::newRow(name) << "Options" << QString(name) << def << stored;
    };
    row("QFontName", "", "Verdana");
    row("QFontColor", "0", "255");
    row("QFontSize", "10", "14");
    row("DefaultTime", "90", "600");
    row("QFontBold", "0", "1");
    row("QFontItalic", "0", "1");
    row("AFontName", "", "Courier New");
    row("AFontColor", "0", "-2147483640");
    row("AFontSize", "10", "9");
    row("AFontBold", "0", "1");
    row("AFontItalic", "0", "1");
    row("EXPFontName", "", "Times, New");
    row("EXPFontColor", "8388608", "0");
    row("EXPFontSize", "10", "512");
    row("EXPFontBold", "0", "1");
    row("EXPFontItalic", "0", "1");
    row("ShowLearnBtn", "0", "1");
    row("TimerOn", "1", "0");
    row("ShowCalcBtn", "1", "0");
    row("CalcPath", defaultCalcPath(WinDir), "/usr/bin/x calc");
    QTest::newRow("ExamDate") << "Study"
                              << "ExamDate"
                              << ""
                              << "2027-03-15";
    QTest::newRow("ExtraTime") << "Study"
                               << "ExtraTime"
                               << "0"
                               << "50";
}

void TestSettingsValues::eachValueRoundTrips()
{
    QFETCH(QString, section);
    QFETCH(QString, name);
    QFETCH(QString, def);
    QFETCH(QString, stored);
    const QList<StoredSetting> settings = storedSettings(WinDir);
    TemporarySettings file;
    // Missing, the value reads as its default.
    const QList<std::pair<QString, QString>> defaults = readBack();
    // The table default for this row appears in the read-back list.
    QVERIFY(defaults.contains(std::pair(name, def)));

    // Stored, it reads as stored, and nothing else changes.
    file.setOption(name, stored, section);
    QList<std::pair<QString, QString>> expected = defaults;
    // Only the stored row's text may differ from the defaults.
    for (auto& [valueName, text] : expected)
        if (valueName == name)
            text = stored;
    QCOMPARE(readBack(), expected);

    // Written as the options are written, it reads back the same, and the file lists each section's
    // values in the order of the table.
    const SettingsStore store("Veldra 4");
    OptionReader reader(store, WinDir);
    // Reads every setting from the file that holds the one stored value, then writes them all as
    // the program does.
    for (const StoredSetting& setting : settings)
        reader.read(setting);
    // The writes below go to this fresh file, whose names() must list each section's keys in table
    // order.
    TemporarySettings rewritten;
    SettingsStore writer("Veldra 4");
    QMap<QString, QStringList> order;
    for (const StoredSetting& setting : settings) {
        writer.writeString(setting.section, setting.name, storedText(setting, reader.values));
        order[setting.section] << setting.name;
    }
    QCOMPARE(readBack(), expected);
    // QMap sorts its keys, so Options comes before Study.
    QCOMPARE(order.keys(), QStringList({"Options", "Study"}));
    for (auto it = order.cbegin(); it != order.cend(); ++it)
        QCOMPARE(rewritten.names(it.key()), it.value());
}

// Only year-month-day parses, with blanks trimmed. Empty text gives an invalid date. Any other
// text, including a day that does not exist, gives the fallback.
void TestSettingsValues::dateTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    const QDate def(2000, 1, 1);
    QTest::newRow("a date") << "2027-03-15" << QDate(2027, 3, 15);
    QTest::newRow("blanks around") << " 2027-03-15 " << QDate(2027, 3, 15);
    QTest::newRow("none") << "" << QDate();
    QTest::newRow("another form") << "15.03.2027" << def;
    QTest::newRow("no such day") << "2027-02-30" << def;
    QTest::newRow("a word") << "soon" << def;
}

void TestSettingsValues::dateTexts()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(dateFromText(text, QDate(2000, 1, 1)), date);
    // The round trip is checked only where the result is not the fallback.
    if (date != QDate(2000, 1, 1))
        QCOMPARE(dateFromText(dateText(date), QDate(2000, 1, 1)), date);
}

// Only the offered 0, 25, 50 and 100 are kept; any other stored number reads as 0.
void TestSettingsValues::extraTimes_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("used");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("25") << 25 << 25;
    QTest::newRow("50") << 50 << 50;
    QTest::newRow("100") << 100 << 100;
    QTest::newRow("a number not offered") << 30 << 0;
    QTest::newRow("negative") << -25 << 0;
    QTest::newRow("largest") << 2147483647 << 0;
}

void TestSettingsValues::extraTimes()
{
    QFETCH(int, stored);
    QTEST(knownExtraTime(stored), "used");
}

// Provides main for this test class, creating the QApplication it needs.
QTEST_MAIN(TestSettingsValues)
#include "tst_settingsvalues.moc"
