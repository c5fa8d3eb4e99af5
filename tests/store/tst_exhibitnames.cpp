/*
 * Checks two exhibit-name routines against tables of cases. exhibitNameProblem judges a name by
 * its text alone. locateExhibit resolves a name inside a program folder that is built fresh in a
 * temporary directory, and it follows symbolic links. Each test slot pairs with a _data slot, and
 * QtTest feeds in that slot's rows one at a time through QFETCH. A refused name must come back
 * with a message holding both the name and a reason word, so the checks look for substrings rather
 * than whole messages.
 */
#include "store/ExhibitNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestExhibitNames : public QObject {
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void links_data();
    void links();
};

void TestExhibitNames::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("word"); // empty: the name is sound
    QTest::newRow("plain file") << "exh_1.png" << "";
    QTest::newRow("in a folder below") << "pictures/exh_1.png" << "";
    QTest::newRow("dots in a file name") << "a..b.png" << "";
    QTest::newRow("the folder itself") << "." << "";
    QTest::newRow("down and back") << "pictures/./x.png" << "";
    QTest::newRow("absolute") << "/etc/passwd" << "absolute";
    QTest::newRow("absolute, Windows") << "\\Windows\\win.ini" << "absolute";
    QTest::newRow("drive letter") << "C:\\secret.bmp" << "absolute";
    // A drive letter with no separator after it still counts as absolute.
    QTest::newRow("drive-relative") << "c:secret.bmp" << "absolute";
    QTest::newRow("climbs") << "../secret.png" << "climbs";
    // One level down and two levels back up ends above the folder, so the name climbs even though
    // it starts inside.
    QTest::newRow("climbs from below") << "pictures/../../secret.png" << "climbs";
    QTest::newRow("climbs, Windows") << "pictures\\..\\..\\secret.png" << "climbs";
    QTest::newRow("just ..") << ".." << "climbs";
}

void TestExhibitNames::names()
{
    QFETCH(QString, name);
    QFETCH(QString, word);
    const QString problem = exhibitNameProblem(name);
    if (word.isEmpty()) {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        return;
    }
    // A refusal passes only if the message holds the expected word and also quotes the name, e.g.
    // "climbs" together with "../secret.png".
    QVERIFY2(problem.contains(word) && problem.contains(name), qPrintable(problem));
}

void TestExhibitNames::links_data()
{
    // Inside the folder: inside.png (a file), pictures/ (a folder); outside it, beside: secret.png.
    QTest::addColumn<QString>("link");   // made in the folder, empty for none
    QTest::addColumn<QString>("target"); // relative to the link's own folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reads"); // the file the name leads to, relative to the folder; empty: refused
    QTest::newRow("no link") << "" << "" << "inside.png" << "inside.png";
    QTest::newRow("link inside") << "again.png" << "inside.png" << "again.png" << "inside.png";
    QTest::newRow("link out") << "out.png" << "../secret.png" << "out.png" << "";
    // SECRET is a marker, not a path: links() swaps it for the absolute path of the file beside
    // the folder.
    QTest::newRow("absolute link out") << "out.png" << "SECRET" << "out.png" << "";
    QTest::newRow("folder linked out") << "away" << ".." << "away/secret.png" << "";
    QTest::newRow("link out below") << "pictures/out.png" << "../../secret.png" << "pictures/out.png" << "";
    QTest::newRow("missing") << "" << "" << "gone.png" << "gone.png";
    // Missing and dangling names are not refused, because only where a link leads is judged; such
    // a name reads as the path that was asked for.
    QTest::newRow("dangling link") << "dangling.png" << "nowhere.png" << "dangling.png" << "dangling.png";
}

void TestExhibitNames::links()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, name);
    QFETCH(QString, reads);
    QTemporaryDir outer;
    const QDir top(outer.path());
    QVERIFY(top.mkpath("program/pictures"));
    const QString folder = top.filePath("program");
    // Each file is made empty just by opening it for writing; one sits inside the program folder
    // and the other beside it.
    for (const QString& file : {folder + "/inside.png", top.filePath("secret.png")}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (!link.isEmpty()) {
        const QString linkTarget = target == "SECRET" ? top.filePath("secret.png") : target;
        // QFile::link makes a symbolic link with the target stored as given, so a relative target
        // resolves against the link's own folder.
        QVERIFY(QFile::link(linkTarget, QDir(folder).filePath(link)));
    }

    const ExhibitFile file = locateExhibit(folder, name);
    if (reads.isEmpty()) {
        QVERIFY(file.path.isEmpty());
        QVERIFY2(file.problem.contains("link") && file.problem.contains(name), qPrintable(file.problem));
        return;
    }
    QVERIFY2(file.problem.isEmpty(), qPrintable(file.problem));
    // A missing file has no canonical path; the reader names it as it was asked for.
    const auto where = [](const QString& path) {
        const QFileInfo info(path);
        return info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    };
    // Both sides go through the same resolution, so a link that reaches inside.png compares equal
    // to inside.png itself.
    QCOMPARE(where(file.path), where(QDir(folder).filePath(reads)));
}

QTEST_GUILESS_MAIN(TestExhibitNames)
#include "tst_exhibitnames.moc"
