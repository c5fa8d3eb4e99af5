#include "fixtures/InstalledProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The Debian package that `make package` makes: built by CPack into a temporary folder, installed
// into a scratch root (this machine's own package state is never touched) and removed again.
class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void statesItsQtRuntimeDependencies();
    void installsRunsAndUninstallsKeepingTheUsersData();

private:
    QString run(const QString& program, const QStringList& arguments, int timeoutMs = 60000);
    QStringList dpkg(const QStringList& arguments) const
    {
        return QStringList{"--root=" + root_.path(), "--force-depends", "--force-script-chrootless"} + arguments;
    }

    QTemporaryDir work_;
    QTemporaryDir root_;
    QString package_;
};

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
    run("cpack", {"-G", "DEB", "-B", work_.path(), "--config", VELDRA_BUILD_DIR "/CPackConfig.cmake"}, 300000);
    const QStringList debs = QDir(work_.path()).entryList({"veldra4_*.deb"});
    QCOMPARE(debs.size(), 1);
    package_ = QDir(work_.path()).filePath(debs.front());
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
    const QString depends = run("dpkg-deb", {"--field", package_, "Depends"});
    for (const char* library : {"libqt6widgets6", "libqt6printsupport6", "libqt6charts6", "libqt6gui6", "libqt6core6",
                                "libsqlite3-0", "qt6-qpa-plugins"})
        QVERIFY2(depends.contains(library), qPrintable(depends));
}

void TestPackage::installsRunsAndUninstallsKeepingTheUsersData()
{
    const QDir root(root_.path());
    run("dpkg", dpkg({"--install", package_}));
    for (const char* file : {"usr/bin/veldra", "usr/lib/veldra4/veldra", "usr/lib/veldra4/veldra.DAT",
                             "usr/share/applications/veldra.desktop", "usr/share/icons/hicolor/48x48/apps/veldra.png"})
        QVERIFY2(QFileInfo::exists(root.filePath(file)), file);
    QVERIFY(run(root.filePath("usr/bin/veldra"), {"--version"}).startsWith("Veldra 4, version"));
    const QString dataHome = root.filePath("home/user/.local/share");
    const QString problem = startInstalledProgram(root.filePath("usr/bin/veldra"), dataHome, root.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QFile notes(QDir(dataHome).filePath("Veldra 4/veldra.DAT"));
    QVERIFY(notes.open(QIODevice::ReadWrite));
    notes.write("the user's notes");
    notes.resize(notes.pos());
    notes.close();

    run("dpkg", dpkg({"--remove", "veldra4"}));
    for (const char* gone : {"usr/bin/veldra", "usr/lib/veldra4", "usr/share/applications/veldra.desktop",
                             "usr/share/icons/hicolor/256x256/apps/veldra.png"})
        QVERIFY2(!QFileInfo::exists(root.filePath(gone)), gone);
    QVERIFY(notes.open(QIODevice::ReadOnly));
    QCOMPARE(notes.readAll(), QByteArray("the user's notes"));
}

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
