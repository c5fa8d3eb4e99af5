/*
 * Tests the calculator search and the Calc.exe launcher against folders of stub shell scripts.
 * writeProgram makes each stub, executable by its owner or not. runLauncher starts the launcher
 * with PATH set to one such folder and the display variables removed. The data rows and the
 * launcher's error text together fix the preferred order: gnome-calculator, kcalc, galculator,
 * xcalc, qalculate-gtk.
 */
#include "CalculatorSearch.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A failing QVERIFY here returns from this helper only; the failure is still recorded against the
// test that called it.
void writeProgram(const QString& path, const QByteArray& script, bool executable = true)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + script);
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QVERIFY(file.setPermissions(permissions));
}

const QString Launcher = QStringLiteral(VELDRA_BIN_DIR "/Calc.exe");

// Calc.exe run with only this folder on its PATH and no desktop to show a box on.
QProcess* runLauncher(const QString& path)
{
    // The caller owns the returned process; both tests hold it in a unique_ptr and wait for it to
    // finish.
    auto* process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", path);
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    process->setProcessEnvironment(env);
    process->start(Launcher, {});
    return process;
}

} // namespace

class TestCalcLauncher : public QObject {
    Q_OBJECT

private slots:
    void findsTheFirstInstalled_data();
    void findsTheFirstInstalled();
    void becomesTheCalculator();
    void saysWhenThereIsNone();
};

void TestCalcLauncher::findsTheFirstInstalled_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("found");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("the last one") << QStringList{"qalculate-gtk"} << "qalculate-gtk";
    // galculator wins over xcalc, though xcalc is written first, because the search goes by its
    // own order and not by what the folder holds.
    QTest::newRow("the first in order wins") << QStringList{"xcalc", "galculator", "qalculate-gtk"} << "galculator";
    QTest::newRow("gnome first") << QStringList{"kcalc", "gnome-calculator"} << "gnome-calculator";
    // kcalc ranks before xcalc, but written without the owner execute bit it must be passed over.
    QTest::newRow("not runnable is not installed") << QStringList{"-kcalc", "xcalc"} << "xcalc";
}

void TestCalcLauncher::findsTheFirstInstalled()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, found);
    QTemporaryDir dir;
    for (const QString& name : installed) {
        // "-name": a file of that name that may not be run.
        const bool runnable = !name.startsWith('-');
        writeProgram(dir.filePath(runnable ? name : name.mid(1)), "", runnable);
    }
    QCOMPARE(findCalculator({dir.path()}), found.isEmpty() ? QString() : dir.filePath(found));
}

void TestCalcLauncher::becomesTheCalculator()
{
    QTemporaryDir dir;
    // Both stubs write their name to the same file, so its content shows which one the launcher
    // ran: kcalc, since it ranks before xcalc.
    writeProgram(dir.filePath("kcalc"), "echo kcalc > '" + QFile::encodeName(dir.filePath("ran")) + "'\n");
    writeProgram(dir.filePath("xcalc"), "echo xcalc > '" + QFile::encodeName(dir.filePath("ran")) + "'\n");
    std::unique_ptr<QProcess> process(runLauncher(dir.path()));
    QVERIFY(process->waitForFinished());
    QCOMPARE(process->exitCode(), 0);
    QFile ran(dir.filePath("ran"));
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(ran.readAll(), QByteArray("kcalc\n"));
}

void TestCalcLauncher::saysWhenThereIsNone()
{
    QTemporaryDir dir;
    std::unique_ptr<QProcess> process(runLauncher(dir.path()));
    QVERIFY(process->waitForFinished());
    // With no calculator on PATH the launcher exits with 1 and names each one it looked for on
    // standard error.
    QCOMPARE(process->exitCode(), 1);
    const QString said = QString::fromLocal8Bit(process->readAllStandardError());
    QVERIFY2(said.contains("No calculator is installed") && said.contains("gnome-calculator, kcalc, galculator, xcalc, "
                                                                          "qalculate-gtk"),
             qPrintable(said));
}

QTEST_GUILESS_MAIN(TestCalcLauncher)
#include "tst_calclauncher.moc"
