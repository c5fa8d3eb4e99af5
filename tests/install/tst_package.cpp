/*
 * Builds the Debian package with CPack once, then checks its declared runtime dependencies and a
 * full cycle inside a scratch dpkg root. The cycle is install, a first start that creates the
 * user's data, an upgrade whose bank has one question text changed, and removal. initTestCase must
 * run first: it sets package_ and creates the empty dpkg database that --root needs. Each external
 * command goes through run, which fails the test with the command line and output when it does not
 * end cleanly.
 */
#include "fixtures/Fixtures.h"
#include "fixtures/InstalledProgram.h"
#include "store/Table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The Debian package that `make package` makes: built by CPack into a temporary folder, installed
// into a scratch root (this machine's own package state is never touched), upgraded and removed.
class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void statesItsQtRuntimeDependencies();
    void installsUpgradesAndUninstallsKeepingTheUsersData();

private:
    // The package again at a later version, its bank with one question's text changed.
    QString upgradePackage(qint64 question, const QString& text);
    QString run(const QString& program, const QStringList& arguments, int timeoutMs = 60000);
    // Prefixes every dpkg call with the scratch root. --force-depends lets the package in although
    // the empty root records none of its dependencies, and --force-script-chrootless runs
    // maintainer scripts without chrooting into the root.
    QStringList dpkg(const QStringList& arguments) const
    {
        return QStringList{"--root=" + root_.path(), "--force-depends", "--force-script-chrootless"} + arguments;
    }

    // Holds the built package, the extracted upgrade tree and the upgrade package.
    QTemporaryDir work_;
    QTemporaryDir root_;
    // Path of the one .deb that initTestCase found.
    QString package_;
};

namespace {

// Reads one field of the question with that key from a fresh table on the bank. A missing key
// gives "(no question N)" instead.
QString field(const QString& bank, qint64 id, const char* name)
{
    Table t;
    t.setSession(&testSession());
    t.setTableName(bank);
    t.open();
    return t.findKey(id) ? t.fieldByName(name).asString() : QString("(no question %1)").arg(id);
}

// Edits and posts one field of an existing question. A missing key fails the test and returns
// before the edit.
void setField(const QString& bank, qint64 id, const char* name, const QString& value)
{
    Table t;
    t.setSession(&testSession());
    t.setTableName(bank);
    t.open();
    QVERIFY(t.findKey(id));
    t.edit();
    t.fieldByName(name).setAsString(value);
    t.post();
}

} // namespace

// Waits up to timeoutMs, reads the merged output, and records a failure on a timeout, a crash or a
// non-zero exit. qFail only records, so the output is still returned and the caller goes on.
QString TestPackage::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    const QString output = QString::fromLocal8Bit(process.readAll());
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        QTest::qFail(qPrintable(program + ' ' + arguments.join(' ') + " failed:\n" + output), __FILE__, __LINE__);
    return output;
}

void TestPackage::initTestCase()
{
    // CPack gets five minutes, and -B puts the package into work_.
    run("cpack", {"-G", "DEB", "-B", work_.path(), "--config", VELDRA_BUILD_DIR "/CPackConfig.cmake"}, 300000);
    const QStringList debs = QDir(work_.path()).entryList({"veldra4_*.deb"});
    QCOMPARE(debs.size(), 1);
    package_ = QDir(work_.path()).filePath(debs.front());
    // dpkg --root needs its admin folder with these subfolders plus status and available files.
    // Opening them for writing creates them empty.
    const QString admin = QDir(root_.path()).filePath("var/lib/dpkg");
    for (const char* sub : {"info", "updates", "triggers"})
        QVERIFY(QDir(admin).mkpath(sub));
    for (const char* file : {"status", "available"}) {
        QFile f(QDir(admin).filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void TestPackage::statesItsQtRuntimeDependencies()
{
    // Reads only the Depends field. Each name must appear in it as a substring.
    const QString depends = run("dpkg-deb", {"--field", package_, "Depends"});
    for (const char* library : {"libqt6widgets6", "libqt6printsupport6", "libqt6charts6", "libqt6gui6", "libqt6core6",
                                "libsqlite3-0", "qt6-qpa-plugins"})
        QVERIFY2(depends.contains(library), qPrintable(depends));
}

void TestPackage::installsUpgradesAndUninstallsKeepingTheUsersData()
{
    const QDir root(root_.path());
    run("dpkg", dpkg({"--install", package_}));
    for (const char* file : {"usr/bin/veldra", "usr/lib/veldra4/veldra", "usr/lib/veldra4/veldra.DAT",
                             "usr/share/applications/veldra.desktop", "usr/share/mime/packages/veldra-exam.xml",
                             "usr/share/icons/hicolor/48x48/apps/veldra.png"})
        QVERIFY2(QFileInfo::exists(root.filePath(file)), file);
    // The installed command must run and print its version.
    QVERIFY(run(root.filePath("usr/bin/veldra"), {"--version"}).startsWith("Veldra 4, version"));

    // The first start, run by root as installers are: the installed copy still keeps its tables out
    // of the program folder.
    const QString dataHome = root.filePath("home/user/.local/share");
    const QString data = QDir(dataHome).filePath("Veldra 4");
    QString problem = startInstalledProgram(root.filePath("usr/bin/veldra"), dataHome, root.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // A note on question 1 and a user set file stand for the user's own data, which the upgrade
    // and removal must keep.
    setField(QDir(data).filePath("veldra.DAT"), 1, "U_MEMO", "my note");
    QFile userSet(QDir(data).filePath("veldrusr.DAT"));
    QVERIFY(userSet.open(QIODevice::WriteOnly));
    userSet.write("my questions");
    userSet.close();

    // The upgrade ships a bank with a corrected question.
    const QString upgrade = upgradePackage(2, "A corrected question");
    run("dpkg", dpkg({"--install", upgrade}));
    problem = startInstalledProgram(root.filePath("usr/bin/veldra"), dataHome, root.path(), userBankStamp(dataHome));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // After the upgrade, the user's copy carries the new text of question 2 and still holds the
    // note on question 1.
    QCOMPARE(field(QDir(data).filePath("veldra.DAT"), 2, "Q_TEXT"), QString("A corrected question"));
    QCOMPARE(field(QDir(data).filePath("veldra.DAT"), 1, "U_MEMO"), QString("my note"));

    // Remove, not purge: the package files go, and the user's data folder is checked afterwards.
    run("dpkg", dpkg({"--remove", "veldra4"}));
    for (const char* gone : {"usr/bin/veldra", "usr/lib/veldra4", "usr/share/applications/veldra.desktop",
                             "usr/share/mime/packages/veldra-exam.xml", "usr/share/icons/hicolor/256x256/apps/veldra.png"})
        QVERIFY2(!QFileInfo::exists(root.filePath(gone)), gone);
    QCOMPARE(field(QDir(data).filePath("veldra.DAT"), 1, "U_MEMO"), QString("my note"));
    // The closed QFile keeps its file name, so it can be reopened for reading.
    QVERIFY(userSet.open(QIODevice::ReadOnly));
    QCOMPARE(userSet.readAll(), QByteArray("my questions"));
}

// Extracts the package with its control files into work_/upgrade and changes the question's text
// in the bank there. It then raises the version by appending ".1" and builds a new package owned
// by root. For a Version line "X", "\nVersion: X\n" becomes "\nVersion: X.1\n", so dpkg sees a
// later version.
QString TestPackage::upgradePackage(qint64 question, const QString& text)
{
    const QString tree = QDir(work_.path()).filePath("upgrade");
    run("dpkg-deb", {"--raw-extract", package_, tree});
    setField(QDir(tree).filePath("usr/lib/veldra4/veldra.DAT"), question, "Q_TEXT", text);
    QFile control(QDir(tree).filePath("DEBIAN/control"));
    // Returns an empty path when the control file cannot be opened.
    if (!control.open(QIODevice::ReadWrite))
        return QString();
    const QByteArray fields =
        control.readAll().replace("\nVersion: " VELDRA_VERSION "\n", "\nVersion: " VELDRA_VERSION ".1\n");
    // Writing from the start is enough: the new fields are never shorter than the old, so no old
    // bytes remain at the end.
    control.seek(0);
    control.write(fields);
    control.close();
    const QString upgrade = QDir(work_.path()).filePath("veldra4-upgrade.deb");
    run("dpkg-deb", {"--root-owner-group", "--build", tree, upgrade});
    return upgrade;
}

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
