#include "fixtures/Fixtures.h"
#include "formats/ZipWriter.h"
#include "store/ExamFile.h"
#include "store/Sqlite.h"
#include "store/Table.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

namespace {

// Room for bankc to start (it takes about 100 MB of address space), not for a source of 250 MB as well.
constexpr qint64 MemoryLimit = qint64(200) << 20;

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// memoryLimit: the most address space bankc may take, in bytes; 0 for what the system gives.
Run bankc(const QStringList& args, rlim_t memoryLimit = 0)
{
    QProcess p;
    if (memoryLimit > 0)
        p.setChildProcessModifier([memoryLimit] {
            const rlimit limit{memoryLimit, memoryLimit};
            setrlimit(RLIMIT_AS, &limit);
        });
    p.start(VELDRA_BIN_DIR "/bankc", args);
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray png(Qt::GlobalColor colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One bank record in a line: "text | section | exam | type | answers | keys | explanation | pictures".
QStringList records(const QString& table, const QString& pictureDir)
{
    Table t;
    t.setSession(&testSession());
    t.setTableName(table);
    t.open();
    QStringList rows;
    for (t.first(); !t.eof(); t.next()) {
        QStringList answers;
        QString keys;
        for (int n = 1; n <= 6; ++n) {
            answers << t.fieldByName(QString("Q%1").arg(n)).asString();
            if (t.fieldByName(QString("A%1").arg(n)).asBoolean())
                keys += QChar('A' + n - 1);
        }
        QStringList pictures;
        for (const char* field : {"PICT1", "PICT2"})
            if (const QString name = t.fieldByName(field).asString(); !name.isEmpty())
                pictures << QString::number(qHash(readFile(QDir(pictureDir).filePath(name))));
        rows << QStringList{t.fieldByName("Q_TEXT").asString(),
                            QString::number(t.fieldByName("Q_SECT").asInteger()),
                            QString::number(t.fieldByName("Q_EXAM_N").asInteger()),
                            t.fieldByName("Q_TYPE").asBoolean() ? "multiple" : "single",
                            answers.join(';'),
                            keys,
                            t.fieldByName("Q_EXPL").asString(),
                            pictures.join(';')}
                    .join(" | ");
    }
    return rows;
}

} // namespace

class TestBankImport : public QObject {
    Q_OBJECT

private slots:
    void sectionsFromNamesAndOptions_data();
    void sectionsFromNamesAndOptions();
    void reportNamesSkippedRecords();
    void otherKindsFromEachFormat_data();
    void otherKindsFromEachFormat();
    void embeddedPicturesGoIntoThePictureFolder();
    void failedBuildLeavesNoPictures();
    void packagedPicturesGoIntoThePictureFolder();
    void sharedPictureIsStoredOnce();
    void leftoversOfAKilledRunGo();
    void giftStartingWithAnAnswerBlockIsNoJson();
    void sourceOverTheLimitIsRefused();
    void sourceBeyondTheMemoryIsRefused_data();
    void sourceBeyondTheMemoryIsRefused();
    void exportRefusesToReplaceAFileItDidNotWrite();
    void refusals_data();
    void refusals();
    void sheetReadByColumnsInTheEncodingGiven();
    void examFileMadeOfTheCategories();
    void examFileDefaults();
    void examFileRefusals_data();
    void examFileRefusals();
    void sampleBankComesBack_data();
    void sampleBankComesBack();
    void bankOfAnyNameIsExported();
    void pictureFolderIsMadeWhenMissing();
    void secondExhibitStaysSecond();
    void feedbackComesBack_data();
    void feedbackComesBack();
};

void TestBankImport::sectionsFromNamesAndOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("placed"); // "text section exam" per question

    QTest::newRow("a category without a section writes nothing") << QStringList{} << 1 << QStringList{};
    QTest::newRow("--section by last part")
        << QStringList{"--section", "Routing=4"} << 0 << QStringList{"P 1 1", "R1 4 3", "R2 4 5", "X 2 2"};
    QTest::newRow("--section by full name")
        << QStringList{"--section", "Net/Routing=5"} << 0 << QStringList{"P 1 1", "R1 5 3", "R2 5 5", "X 2 2"};
    QTest::newRow("--default-section") << QStringList{"--default-section", "6"} << 0
                                       << QStringList{"P 1 1", "R1 6 3", "R2 6 5", "X 2 2"};
    QTest::newRow("--section wins over the name's preset")
        << QStringList{"--section", "Planning=3", "--default-section", "6"} << 0
        << QStringList{"P 3 1", "R1 6 3", "R2 6 5", "X 2 2"};
    QTest::newRow("--exam for those the category names none") << QStringList{"--default-section", "6", "--exam", "7"}
                                                              << 0 << QStringList{"P 1 7", "R1 6 7", "R2 6 7", "X 2 2"};
}

void TestBankImport::sectionsFromNamesAndOptions()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QStringList, placed);
    QTemporaryDir dir;
    writeFile(dir.filePath("q.gift"), "$CATEGORY: $course$/top/Planning\n\nP {=a ~b}\n\n"
                                      "$CATEGORY: $course$/top/Net/Routing\n\nR1 {=a ~b}\n\nR2 {=a ~b}\n\n"
                                      "$CATEGORY: Practice Exam B/Installation and Configuration\n\nX {=a ~b}\n");
    const Run run = bankc(QStringList{dir.filePath("q.gift"), dir.path(), dir.filePath("veldra.DAT")} + options);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QFileInfo::exists(dir.filePath("veldra.DAT")), exitCode == 0);
    if (exitCode != 0) {
        QVERIFY2(run.err.contains("no section for the category \"Net/Routing\""), qPrintable(run.err));
        return;
    }
    QStringList got;
    for (const QString& r : records(dir.filePath("veldra.DAT"), dir.path())) {
        const QStringList f = r.split(" | ");
        got << f[0] + " " + f[1] + " " + f[2];
    }
    QCOMPARE(got, placed);
    QVERIFY2(run.out.contains("Practice Exam B: 1"), qPrintable(run.out));
}

void TestBankImport::reportNamesSkippedRecords()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("q.txt"), "$CATEGORY: Planning\n\nGood {=a ~b}\n\nWrite {}\n\nBad {~a ~b}\n\n"
                                     "::T::[html]<p>A question whose text runs on for a while</p> {#=%50%1}\n\n"
                                     "How many? {#1..3}\n");
    const Run run = bankc({dir.filePath("q.txt"), dir.path(), dir.filePath("veldra.DAT")});
    QCOMPARE(run.exitCode, 0);
    const QStringList expected{
        "Format: GIFT, read as UTF-8",
        "Taken: 2 questions",
        "  Planning: 2",
        "Skipped: 3",
        "  line 5, \"Write\": is an essay question (empty answers): there is nothing to grade",
        "  line 7, \"Bad\": a multiple-response question needs at least one correct answer",
        "  line 9, \"A question whose text runs on...\": is a numerical question without an answer of full "
        "credit: there is no key to grade by",
        "Written per section:",
        "  1 Planning: 2",
        "Written per practice exam:",
        "  Practice Exam A: 1",
        "  Practice Exam D: 1"};
    QCOMPARE(run.out.split('\n').mid(0, expected.size()), expected);
}

void TestBankImport::otherKindsFromEachFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("source");
    QTest::newRow("GIFT") << "q.gift"
                          << "$CATEGORY: Planning\n\nWho? {=Ann =Anne}\n\nHow many? {#3:1}\n\n"
                             "Match {=a -> 1 =b -> 2}\n\nOrder {>2\none\ntwo\n}\n\nPick {=a ~b}\n";
    QTest::newRow("Moodle XML")
        << "q.xml"
        << "<quiz><question type=\"category\"><category><text>$course$/top/Planning</text></category></question>"
           "<question type=\"shortanswer\"><questiontext><text>Who?</text></questiontext>"
           "<answer fraction=\"100\"><text>Ann</text></answer></question>"
           "<question type=\"numerical\"><questiontext><text>How many?</text></questiontext>"
           "<answer fraction=\"100\"><text>3</text><tolerance>1</tolerance></answer></question>"
           "<question type=\"matching\"><questiontext><text>Match</text></questiontext>"
           "<subquestion><text>a</text><answer><text>1</text></answer></subquestion>"
           "<subquestion><text>b</text><answer><text>2</text></answer></subquestion></question>"
           "<question type=\"ordering\"><questiontext><text>Order</text></questiontext>"
           "<answer><text>one</text></answer><answer><text>two</text></answer></question>"
           "<question type=\"multichoice\"><questiontext><text>Pick</text></questiontext>"
           "<answer fraction=\"100\"><text>a</text></answer><answer fraction=\"0\"><text>b</text></answer>"
           "</question></quiz>";
    QTest::newRow("CSV") << "q.csv"
                         << "section,question,a,b,correct,type\nPlanning,Who?,Ann,,,shortanswer\n"
                            "Planning,How many?,3:1,,,numerical\nPlanning,Match,a -> 1,b -> 2,,matching\n"
                            "Planning,Order,one,two,,ordering\nPlanning,Pick,a,b,A,\n";
}

void TestBankImport::otherKindsFromEachFormat()
{
    QFETCH(QString, name);
    QFETCH(QString, source);
    QTemporaryDir dir;
    writeFile(dir.filePath(name), source.toUtf8());
    const Run run = bankc({dir.filePath(name), dir.path(), dir.filePath("veldra.DAT")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("Taken: 5 questions"), qPrintable(run.out));
    // The bank opens as the program opens it, held to its rules, each item with its kind and key.
    Table t;
    t.setSession(&testSession());
    t.setTableName(dir.filePath("veldra.DAT"));
    t.setOutsideSource(true);
    t.open();
    QStringList kinds;
    for (t.first(); !t.eof(); t.next())
        kinds << t.fieldByName("Q_KIND").asString() + " " + t.fieldByName("Q_KEY").asString();
    QCOMPARE(kinds.size(), qsizetype(5));
    QCOMPARE(kinds[1], QString(R"(numerical {"values":[{"tolerance":1,"value":3}]})"));
    QCOMPARE(kinds[2], QString(R"(matching {"pairs":[{"left":"a","right":"1"},{"left":"b","right":"2"}]})"));
    QCOMPARE(kinds[3], QString(R"(ordering {"order":["one","two"]})"));
    QCOMPARE(kinds[4], QString(" "));
}

void TestBankImport::embeddedPicturesGoIntoThePictureFolder()
{
    QTemporaryDir dir;
    const QByteArray red = png(Qt::red);
    const QByteArray blue = png(Qt::blue);
    writeFile(dir.filePath("pictures/map.png"), "an older picture of the same name");
    writeFile(
        dir.filePath("quiz.xml"),
        "<quiz><question type=\"category\"><category><text>$course$/top/Connectivity</text></category></question>"
        "<question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA[<p>See"
        " <img src=\"@@PLUGINFILE@@/map.png\"></p>]]></text><file name=\"map.png\" path=\"/\" encoding=\"base64\">" +
            red.toBase64() +
            "</file></questiontext><single>true</single><answer fraction=\"100\"><text>a</text></answer>"
            "<answer fraction=\"0\"><text>b</text></answer></question>"
            "<question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA[Bad"
            " <img src=\"@@PLUGINFILE@@/x.png\">]]></text><file name=\"x.png\" path=\"/\" encoding=\"base64\">" +
            QByteArray("not a picture").toBase64() +
            "</file></questiontext><answer fraction=\"100\"><text>a</text></answer>"
            "<answer fraction=\"0\"><text>b</text></answer></question>"
            "<question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA[Same name"
            " <img src=\"@@PLUGINFILE@@/map.png\">]]></text><file name=\"map.png\" path=\"/\" encoding=\"base64\">" +
            blue.toBase64() +
            "</file></questiontext><answer fraction=\"100\"><text>a</text></answer>"
            "<answer fraction=\"0\"><text>b</text></answer></question></quiz>");
    const Run run = bankc({dir.filePath("quiz.xml"), dir.filePath("pictures"), dir.filePath("veldra.DAT")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("line 1, \"Bad\": the picture \"x.png\" cannot be read as a picture"),
             qPrintable(run.out));
    QCOMPARE(readFile(dir.filePath("pictures/map.png")), QByteArray("an older picture of the same name"));
    Table t;
    t.setSession(&testSession());
    t.setTableName(dir.filePath("veldra.DAT"));
    t.open();
    QCOMPARE(t.recordCount(), 2);
    t.first();
    QCOMPARE(t.fieldByName("PICT1").asString(), QString("map-2.png"));
    QCOMPARE(readFile(dir.filePath("pictures/map-2.png")), red);
    t.next();
    QCOMPARE(t.fieldByName("PICT1").asString(), QString("map-3.png"));
    QCOMPARE(readFile(dir.filePath("pictures/map-3.png")), blue);
}

void TestBankImport::failedBuildLeavesNoPictures()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("q.csv"), "section,question,a,b,correct,exhibit1\n1,Q,a,b,A,p.png\n");
    writeFile(dir.filePath("p.png"), png(Qt::green));
    QDir(dir.path()).mkdir("pictures");
    // The output's folder is missing: the bank is refused after the pictures were written.
    const Run run = bankc({dir.filePath("q.csv"), dir.filePath("pictures"), dir.filePath("missing/veldra.DAT")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("does not exist"), qPrintable(run.err));
    QCOMPARE(QDir(dir.filePath("pictures")).entryList(QDir::Files), QStringList());
}

void TestBankImport::packagedPicturesGoIntoThePictureFolder()
{
    QTemporaryDir dir;
    const QByteArray red = png(Qt::red);
    writeFile(dir.filePath("quiz.zip"),
              zipArchive({{"imsmanifest.xml",
                           "<manifest><resources><resource type=\"imsqti_item_xmlv2p1\" href=\"items/one.xml\"/>"
                           "</resources></manifest>"},
                          {"items/one.xml",
                           "<assessmentItem><responseDeclaration identifier=\"R\"><correctResponse><value>A</value>"
                           "</correctResponse></responseDeclaration><itemBody><p>See <img src=\"../media/map.png\"/>"
                           "</p><choiceInteraction responseIdentifier=\"R\" maxChoices=\"1\"><simpleChoice "
                           "identifier=\"A\">a</simpleChoice><simpleChoice identifier=\"B\">b</simpleChoice>"
                           "</choiceInteraction></itemBody></assessmentItem>"},
                          {"media/map.png", red}}));
    QDir(dir.path()).mkdir("pictures");
    const Run run = bankc({dir.filePath("quiz.zip"), dir.filePath("pictures"), dir.filePath("veldra.DAT"),
                           "--default-section", "2"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
    Table t;
    t.setSession(&testSession());
    t.setTableName(dir.filePath("veldra.DAT"));
    t.open();
    QCOMPARE(t.recordCount(), 1);
    t.first();
    QCOMPARE(t.fieldByName("Q_TEXT").asString(), QString("See"));
    QCOMPARE(t.fieldByName("PICT1").asString(), QString("map.png"));
    QCOMPARE(readFile(dir.filePath("pictures/map.png")), red);
}

void TestBankImport::sharedPictureIsStoredOnce()
{
    QTemporaryDir dir;
    QByteArray csv = "section,question,a,b,correct,exhibit1\n";
    for (int n = 1; n <= 5; ++n)
        csv += QString("1,Q%1,a,b,A,p.png\n").arg(n).toUtf8();
    writeFile(dir.filePath("q.csv"), csv);
    writeFile(dir.filePath("p.png"), png(Qt::green));
    QDir(dir.path()).mkdir("pictures");
    const Run run = bankc({dir.filePath("q.csv"), dir.filePath("pictures"), dir.filePath("veldra.DAT")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
    QCOMPARE(QDir(dir.filePath("pictures")).entryList(QDir::Files), QStringList{"p.png"});
    Table t;
    t.setSession(&testSession());
    t.setTableName(dir.filePath("veldra.DAT"));
    t.open();
    QCOMPARE(t.recordCount(), 5);
    for (t.first(); !t.eof(); t.next())
        QCOMPARE(t.fieldByName("PICT1").asString(), QString("p.png"));
}

void TestBankImport::giftStartingWithAnAnswerBlockIsNoJson()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("q.gift"), "{=Paris ~London ~Rome} is the capital of France.\n");
    QDir(dir.path()).mkdir("pictures");
    const Run run = bankc({dir.filePath("q.gift"), dir.filePath("pictures"), dir.filePath("veldra.DAT"),
                           "--default-section", "1"});
    // Read as GIFT (the report names the format), not compiled as the bank's JSON source.
    QVERIFY2(run.out.contains("GIFT"), qPrintable(run.out + run.err));
}

void TestBankImport::sourceOverTheLimitIsRefused()
{
    QTemporaryDir dir;
    QFile big(dir.filePath("big.gift"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(qint64(300) << 20)); // sparse: no room taken on the disk
    big.close();
    QDir(dir.path()).mkdir("pictures");
    const Run run = bankc({dir.filePath("big.gift"), dir.filePath("pictures"), dir.filePath("veldra.DAT")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(dir.filePath("big.gift") +
                              " is not read: it is 300.0 MB, over the 256 MB a question file may have"),
             qPrintable(run.err));
}

void TestBankImport::sourceBeyondTheMemoryIsRefused_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("memoryLimit"); // bytes of address space; 0 for what the system gives
    QTest::addColumn<QString>("message");
    const QString noMemory = "bankc: there is not enough memory for this source; nothing was written";
    QTest::newRow("the bank's JSON source over the limit")
        << QStringList{"--format", "json"} << (qint64(300) << 20) << qint64(0)
        << "big.src: is not read: it is 300.0 MB, over the 256 MB a question file may have";
    QTest::newRow("a question file beyond the memory") << QStringList{} << (qint64(250) << 20) << MemoryLimit
                                                       << noMemory;
    QTest::newRow("the bank's JSON source beyond the memory")
        << QStringList{"--format", "json"} << (qint64(250) << 20) << MemoryLimit << noMemory;
}

void TestBankImport::sourceBeyondTheMemoryIsRefused()
{
    QFETCH(QStringList, options);
    QFETCH(qint64, size);
    QFETCH(qint64, memoryLimit);
    QFETCH(QString, message);
#ifdef __SANITIZE_ADDRESS__
    if (memoryLimit > 0)
        QSKIP("AddressSanitizer reserves more address space than the limit leaves");
#endif
    QTemporaryDir dir;
    QFile big(dir.filePath("big.src"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(size)); // sparse: no room taken on the disk
    big.close();
    QDir(dir.path()).mkdir("pictures");
    const Run run =
        bankc(QStringList{big.fileName(), dir.filePath("pictures"), dir.filePath("veldra.DAT")} + options,
              rlim_t(memoryLimit));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFile::exists(dir.filePath("veldra.DAT")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"big.src", "pictures"}));
}

void TestBankImport::leftoversOfAKilledRunGo()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("q.csv"), "section,question,a,b,correct,exhibit1\n1,Q,a,b,A,p.png\n");
    writeFile(dir.filePath("p.png"), png(Qt::green));
    QDir(dir.path()).mkdir("pictures");
    const Run built = bankc({dir.filePath("q.csv"), dir.filePath("pictures"), dir.filePath("veldra.DAT")});
    QVERIFY2(built.exitCode == 0, qPrintable(built.err + built.out));
    // What a run killed after writing a picture leaves: the picture, named in the folder's journal
    // beside one the bank names; and a user's own file.
    writeFile(dir.filePath("pictures/orphan.png"), png(Qt::red));
    writeFile(dir.filePath("pictures/.veldra-pictures-written"), "orphan.png\np.png\n");
    writeFile(dir.filePath("pictures/mine.png"), "the user's own");
    const Run again = bankc({dir.filePath("q.csv"), dir.filePath("pictures"), dir.filePath("veldra.DAT")});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err + again.out));
    QCOMPARE(QDir(dir.filePath("pictures")).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"mine.png", "p-2.png", "p.png"}));

    // A killed export's half-written file beside its output goes at the next export there.
    writeFile(dir.filePath("out/bank.gift.Ab3dE9"), "half an export");
    const Run exported = bankc({"--export", "gift", dir.filePath("veldra.DAT"), dir.filePath("out/bank.gift")});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QVERIFY(!QFile::exists(dir.filePath("out/bank.gift.Ab3dE9")));
}

void TestBankImport::exportRefusesToReplaceAFileItDidNotWrite()
{
    QTemporaryDir dir;
    const QString sample = VELDRA_BIN_DIR "/veldra.DAT";
    // Where an export puts its pictures, learnt from one into an empty folder.
    QDir().mkpath(dir.filePath("first"));
    const Run first = bankc({"--export", "gift", sample, dir.filePath("first/bank.gift")});
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    const QStringList pictures = QDir(dir.filePath("first/pictures")).entryList(QDir::Files);
    QVERIFY(!pictures.isEmpty());

    // A file of the user's with an exhibit's name, and a link with another's.
    const QString mine = dir.filePath("second/pictures/" + pictures.first());
    writeFile(mine, "the user's own file");
    const Run second = bankc({"--export", "gift", sample, dir.filePath("second/bank.gift")});
    QCOMPARE(second.exitCode, 1);
    QVERIFY2(second.err.contains(mine + " is there already, and this export did not write it"), qPrintable(second.err));
    QCOMPARE(readFile(mine), QByteArray("the user's own file"));
    QVERIFY(!QFile::exists(dir.filePath("second/bank.gift")));

    QDir().mkpath(dir.filePath("third/pictures"));
    const QString planted = dir.filePath("planted.png");
    QVERIFY(QFile::link(planted, dir.filePath("third/pictures/" + pictures.last())));
    const Run third = bankc({"--export", "gift", sample, dir.filePath("third/bank.gift")});
    QCOMPARE(third.exitCode, 1);
    QVERIFY2(third.err.contains(" is a link: no picture is written through it"), qPrintable(third.err));
    QVERIFY(!QFileInfo::exists(planted));
}

void TestBankImport::refusals_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");

    QTest::newRow("not a question file") << QByteArray("Just prose.\n") << QStringList{}
                                         << "q.src is not a question file: it is text in none of the question formats";
    QTest::newRow("nothing taken") << QByteArray("Essay {}\n") << QStringList{} << "q.src: no question could be taken";
    QTest::newRow("format insisted on") << QByteArray("Q {=a ~b}\n") << QStringList{"--format", "aiken"}
                                        << "q.src: no question could be taken";
    const QByteArray climbing = zipArchive({{"imsmanifest.xml", "<manifest/>"}, {"../evil.sh", "rm -rf ~"}});
    QTest::newRow("zip entry that climbs out")
        << climbing << QStringList{}
        << "q.src is not a question file: it is a zip archive that is refused: the entry \"../evil.sh\" climbs out "
           "of the archive with \"..\"";
    QTest::newRow("zip entry that climbs out, QTI insisted on")
        << climbing << QStringList{"--format", "qti"}
        << "q.src: The package is refused: the entry \"../evil.sh\" climbs out of the archive with \"..\".";
    QTest::newRow("unknown format") << QByteArray("Q {=a ~b}\n") << QStringList{"--format", "docx"}
                                    << "--format docx: use one of gift, aiken, csv, moodlexml, qti, json";
    QTest::newRow("section out of range") << QByteArray("Q {=a ~b}\n") << QStringList{"--section", "X=7"}
                                          << "--section \"X=7\": give it as \"CATEGORY=N\" with N from 1 to 6";
    QTest::newRow("exam out of range") << QByteArray("Q {=a ~b}\n") << QStringList{"--exam", "8"}
                                       << "--exam 8: give a practice exam from 1 (A) to 7 (G)";
    QTest::newRow("column not in the sheet") << QByteArray("Frage;A1;A2;Key\nQ;a;b;A\n")
                                             << QStringList{"--columns", "question=Nope"}
                                             << "--columns \"question=Nope\": the sheet's header has no column \"Nope\"";
    QTest::newRow("unknown encoding") << QByteArray("Q {=a ~b}\n") << QStringList{"--encoding", "Klingon-7"}
                                      << "q.src cannot be read as Klingon-7: The encoding \"Klingon-7\" is not one this "
                                         "program knows.";
}

void TestBankImport::refusals()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeFile(dir.filePath("q.src"), source);
    writeFile(dir.filePath("veldra.DAT"), "the old bank");
    const Run run = bankc(QStringList{dir.filePath("q.src"), dir.path(), dir.filePath("veldra.DAT")} + options);
    QVERIFY(run.exitCode == 1 || run.exitCode == 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(readFile(dir.filePath("veldra.DAT")), QByteArray("the old bank"));
}

namespace {

QByteArray moodleQuestion(const QByteArray& text, const QByteArray& file = {})
{
    return "<question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA[" + text + "]]></text>" + file +
           "</questiontext><single>true</single><answer fraction=\"100\"><text>a</text></answer>"
           "<answer fraction=\"0\"><text>b</text></answer></question>";
}

QByteArray moodleCategory(const QByteArray& path)
{
    return "<question type=\"category\"><category><text>" + path + "</text></category></question>";
}

// "text: section" for each question of an exam file, in order.
QStringList examQuestions(const QString& path)
{
    SqliteFile file(path, false);
    SqliteStatement select(file.handle(), "SELECT Q_TEXT, Q_SECT FROM veldra ORDER BY Q_ID", path);
    QStringList rows;
    while (select.step())
        rows << select.column(0).toString() + ": " + select.column(1).toString();
    return rows;
}

} // namespace

void TestBankImport::sheetReadByColumnsInTheEncodingGiven()
{
    QTemporaryDir dir;
    const QString chinese = QString::fromUtf8("\u4f60\u597d\u5417");
    QStringEncoder gbk("GBK");
    writeFile(dir.filePath("sheet.csv"), gbk.encode("Nr;Frage;Antwort 1;Antwort 2;Richtig\n1;" + chinese + ";x;y;B\n"));
    const Run run = bankc({dir.filePath("sheet.csv"), dir.filePath("pictures"), dir.filePath("veldra.DAT"), "--encoding",
                           "GBK", "--columns", "question=Frage,a=3,b=Antwort 2,correct=Richtig", "--default-section", "2"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("read as GBK"), qPrintable(run.out));
    QCOMPARE(records(dir.filePath("veldra.DAT"), dir.filePath("pictures")).value(0).section(" | ", 0, 0), chinese);
}

void TestBankImport::examFileMadeOfTheCategories()
{
    QTemporaryDir dir;
    const QByteArray red = png(Qt::red);
    writeFile(dir.filePath("net.xml"),
              "<quiz>" + moodleCategory("$course$/Net/Routing") +
                  moodleQuestion("R1 <img src=\"@@PLUGINFILE@@/map.png\">",
                                 "<file name=\"map.png\" path=\"/\" encoding=\"base64\">" + red.toBase64() + "</file>") +
                  moodleQuestion("R2") + moodleCategory("$course$/Net/Switching") + moodleQuestion("S1") +
                  moodleCategory("$course$/Other/routing") + moodleQuestion("R3") +
                  moodleCategory("$course$/Net/Wireless") + moodleQuestion("W1") + "</quiz>");
    const Run run = bankc({dir.filePath("net.xml"), dir.filePath("net.vexam"), "--title", "Networking & Routing",
                           "--code", "NET-1", "--pass", "70%", "--minutes", "30", "--section", "Wireless=Radio"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("Exam \"Networking & Routing\": pass at 700 of 1000, 30 minutes"), qPrintable(run.out));
    QVERIFY2(run.out.contains("  3 Radio: 1"), qPrintable(run.out));
    const std::optional<ExamDefinition> definition = readExamDefinition(dir.filePath("net.vexam"));
    QVERIFY(definition);
    QCOMPARE(definition->title, QString("Networking & Routing"));
    QCOMPARE(definition->code, QString("NET-1"));
    // Categories that end alike are one section, in the order the file first names them.
    QCOMPARE(definition->sections, QStringList({"Routing", "Switching", "Radio"}));
    QCOMPARE(definition->requiredScore, 700);
    QCOMPARE(definition->scaleTop, 1000);
    QCOMPARE(definition->minutes, 30);
    QCOMPARE(examQuestions(dir.filePath("net.vexam")),
             QStringList({"R1: 1", "R2: 1", "S1: 2", "R3: 1", "W1: 3"}));
    // The picture is inside the file, and nothing is left beside it.
    SqliteFile file(dir.filePath("net.vexam"), false);
    SqliteStatement picture(file.handle(),
                            "SELECT data FROM exam_pictures WHERE name=(SELECT PICT1 FROM veldra WHERE Q_ID=1)",
                            file.fileName());
    QVERIFY(picture.step());
    QCOMPARE(picture.column(0).toByteArray(), red);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"net.vexam", "net.xml"}));
}

void TestBankImport::examFileDefaults()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("Course Quiz.gift"), "::A:: First {=a ~b}\n\n::B:: Second {=a ~b}\n");
    const Run run = bankc({dir.filePath("Course Quiz.gift"), dir.filePath("quiz.VEXAM")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const std::optional<ExamDefinition> definition = readExamDefinition(dir.filePath("quiz.VEXAM"));
    QVERIFY(definition);
    // Named after the file, 70 per cent to pass, a minute a question, one section for what has no category.
    QCOMPARE(definition->title, QString("Course Quiz"));
    QCOMPARE(definition->requiredScore, 700);
    QCOMPARE(definition->scaleTop, 1000);
    QCOMPARE(definition->minutes, 2);
    QCOMPARE(definition->sections, QStringList({"General"}));
    // Spread over the seven as for a bank: one in A, one in D.
    QCOMPARE(definition->practiceExams,
             QStringList({"Practice Exam A", "Practice Exam B", "Practice Exam C", "Practice Exam D"}));
}

void TestBankImport::examFileRefusals_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QByteArray gift("Q {=a ~b}\n");
    QTest::newRow("picture folder named") << gift << QStringList{"q.src", "pictures", "x.vexam"}
                                          << "name the source and the exam file: an exam file carries its pictures";
    QTest::newRow("pass of nothing") << gift << QStringList{"q.src", "x.vexam", "--pass", "0%"}
                                     << "--pass 0%: give a per cent from 1 to 100";
    QTest::newRow("pass above the top") << gift << QStringList{"q.src", "x.vexam", "--pass", "800/700"}
                                        << "--pass 800/700: give it as \"REQUIRED/TOP\"";
    QTest::newRow("negative pass") << gift << QStringList{"q.src", "x.vexam", "--pass", "-5/100"}
                                   << "--pass -5/100: give it as \"REQUIRED/TOP\"";
    QTest::newRow("no time") << gift << QStringList{"q.src", "x.vexam", "--minutes", "0"}
                             << "--minutes 0: give the minutes of a full sitting, from 1 to 1440";
    QTest::newRow("title of a bank") << gift << QStringList{"q.src", ".", "x.DAT", "--title", "T"}
                                     << "--title is for an exam file: name an output ending in .vexam";
    QTest::newRow("default section") << gift << QStringList{"q.src", "x.vexam", "--default-section", "2"}
                                     << "--default-section: an exam file's sections are its categories";
    QTest::newRow("section by number") << gift << QStringList{"q.src", "x.vexam", "--section", "A="}
                                       << "--section \"A=\": give it as \"CATEGORY=NAME\"";
    QTest::newRow("title of two lines") << gift << QStringList{"q.src", "x.vexam", "--title", "a\nb"}
                                        << "not written: the title is not one line";
    QByteArray many;
    for (int c = 1; c <= 31; ++c)
        many += QString("$CATEGORY: C%1\n\nQ%1 {=a ~b}\n\n").arg(c).toUtf8();
    QTest::newRow("31 categories") << many << QStringList{"q.src", "x.vexam"}
                                   << "the source has 31 categories, and an exam at most 30 sections";
    QTest::newRow("JSON source") << QByteArray("{\"questions\": []}") << QStringList{"q.src", "x.vexam"}
                                 << "an exam file is made from a question file";
}

void TestBankImport::examFileRefusals()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeFile(dir.filePath("q.src"), source);
    for (QString& a : arguments)
        if (a == "q.src" || a.endsWith(".vexam") || a.endsWith(".DAT"))
            a = dir.filePath(a);
    const Run run = bankc(arguments);
    QVERIFY(run.exitCode == 1 || run.exitCode == 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFile::exists(dir.filePath("x.vexam")));
}

void TestBankImport::sampleBankComesBack_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("file");
    QTest::newRow("GIFT") << "gift"
                          << "bank.gift";
    QTest::newRow("Moodle XML") << "moodlexml"
                                << "bank.xml";
    QTest::newRow("CSV") << "csv"
                         << "bank.csv";
    QTest::newRow("JSON") << "json"
                          << "bank.json";
    QTest::newRow("QTI") << "qti"
                         << "bank.zip";
}

void TestBankImport::sampleBankComesBack()
{
    QFETCH(QString, format);
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString sample = VELDRA_BIN_DIR "/veldra.DAT";
    const Run out = bankc({"--export", format, sample, dir.filePath(file)});
    QVERIFY2(out.exitCode == 0, qPrintable(out.err));
    const QString source = dir.filePath(file);
    const QString pictures = dir.filePath(format == "json" ? "pictures" : "bank-pictures");
    QDir().mkpath(pictures);
    const Run in = bankc({source, pictures, dir.filePath("veldra.DAT")});
    QVERIFY2(in.exitCode == 0, qPrintable(in.err + in.out));

    QStringList before = records(sample, VELDRA_BIN_DIR);
    const QStringList after = records(dir.filePath("veldra.DAT"), pictures);
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        QStringList expected = before[i].split(" | ");
        QStringList got = after[i].split(" | ");
        // A question in no practice exam comes back in one: every imported question is in one.
        if (expected[2] == "0" && format != "json")
            expected[2] = got[2];
        // A CSV row gives one right answer as single response.
        if (format == "csv" && expected[5].size() == 1)
            expected[3] = "single";
        QCOMPARE(got.join(" | "), expected.join(" | "));
    }
}

void TestBankImport::bankOfAnyNameIsExported()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("q.gift"), "$CATEGORY: Planning\n\nQ1 {=a ~b}\n\nQ2 {~c =d}\n");
    QCOMPARE(bankc({dir.filePath("q.gift"), dir.filePath("pictures"), dir.filePath("networks.DAT")}).exitCode, 0);
    const Run out = bankc({"--export", "gift", dir.filePath("networks.DAT"), dir.filePath("back.gift")});
    QVERIFY2(out.exitCode == 0, qPrintable(out.err));
    const QString gift = QString::fromUtf8(readFile(dir.filePath("back.gift")));
    QVERIFY2(gift.contains("Q1 {") && gift.contains("Q2 {"), qPrintable(gift));
}

void TestBankImport::pictureFolderIsMadeWhenMissing()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("q.csv"), "section,question,a,b,correct,exhibit1\n1,Q,a,b,A,p.png\n");
    writeFile(dir.filePath("p.png"), png(Qt::green));
    const Run run = bankc({dir.filePath("q.csv"), dir.filePath("new/pictures"), dir.filePath("veldra.DAT")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readFile(dir.filePath("new/pictures/p.png")), png(Qt::green));
    // A bank that is not written takes the folder it made away again.
    const Run failed = bankc({dir.filePath("q.csv"), dir.filePath("other"), dir.filePath("missing/veldra.DAT")});
    QCOMPARE(failed.exitCode, 1);
    QVERIFY(!QFileInfo::exists(dir.filePath("other")));
}

void TestBankImport::secondExhibitStaysSecond()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("q.csv"), "section,question,a,b,correct,exhibit1,exhibit2\n1,Q,a,b,A,,p.png\n");
    writeFile(dir.filePath("p.png"), png(Qt::green));
    QCOMPARE(bankc({dir.filePath("q.csv"), dir.filePath("pictures"), dir.filePath("veldra.DAT")}).exitCode, 0);
    const auto exhibits = [](const QString& table) {
        Table t;
        t.setSession(&testSession());
        t.setTableName(table);
        t.open();
        t.first();
        return t.fieldByName("PICT1").asString() + "|" + t.fieldByName("PICT2").asString();
    };
    QCOMPARE(exhibits(dir.filePath("veldra.DAT")), QString("|p.png"));
    for (const char* format : {"csv", "json"}) {
        QTemporaryDir out;
        const QString file = out.filePath(QString("bank.") + format);
        QVERIFY(bankc({"--export", format, dir.filePath("veldra.DAT"), file}).exitCode == 0);
        // The JSON source names its pictures in the folder the export wrote them into.
        const QString pictures = out.filePath(format == QLatin1String("json") ? "pictures" : "imported");
        const Run in = bankc({file, pictures, out.filePath("veldra.DAT")});
        QVERIFY2(in.exitCode == 0, qPrintable(in.err));
        QCOMPARE(exhibits(out.filePath("veldra.DAT")), QString("|p.png"));
    }
}

QTEST_MAIN(TestBankImport)
void TestBankImport::feedbackComesBack_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("file");
    QTest::newRow("GIFT") << "gift"
                          << "back.gift";
    QTest::newRow("Moodle XML") << "moodlexml"
                                << "back.xml";
    QTest::newRow("QTI") << "qti"
                         << "back.zip";
    QTest::newRow("JSON") << "json"
                          << "back.json";
}

// The feedback on each answer goes into the bank's feedback fields and comes back out of every format
// that carries it; a bank without feedback is made without the fields, as before.
void TestBankImport::feedbackComesBack()
{
    QFETCH(QString, format);
    QFETCH(QString, file);
    QTemporaryDir dir;
    writeFile(dir.filePath("q.gift"), "$CATEGORY: $course$/top/Planning\n\n"
                                      "Which port? {=22#Right: SSH.\\nAlways. ~23#Telnet's. ~21}\n\n"
                                      "Sky blue? {T#Look up.#Yes.}\n\nNo feedback {=a ~b}\n");
    const auto feedbackRows = [](const QString& bank) {
        return queryRows(bank,
                         "SELECT Q_TEXT, IFNULL(F1, ''), IFNULL(F2, ''), IFNULL(F3, '') FROM veldra ORDER BY Q_ID");
    };
    const QStringList expected{"Which port?|Right: SSH.\nAlways.|Telnet's.|", "Sky blue?|Yes.|Look up.|",
                               "No feedback|||"};
    QCOMPARE(bankc({dir.filePath("q.gift"), dir.path(), dir.filePath("veldra.DAT")}).exitCode, 0);
    QCOMPARE(feedbackRows(dir.filePath("veldra.DAT")), expected);

    const Run out = bankc({"--export", format, dir.filePath("veldra.DAT"), dir.filePath(file)});
    QVERIFY2(out.exitCode == 0, qPrintable(out.err));
    const Run in = bankc({dir.filePath(file), dir.filePath("pictures"), dir.filePath("back.DAT")});
    QVERIFY2(in.exitCode == 0, qPrintable(in.err + in.out));
    QCOMPARE(feedbackRows(dir.filePath("back.DAT")), expected);

    writeFile(dir.filePath("plain.gift"), "$CATEGORY: $course$/top/Planning\n\nQ {=a ~b}\n");
    QCOMPARE(bankc({dir.filePath("plain.gift"), dir.path(), dir.filePath("plain.DAT")}).exitCode, 0);
    QCOMPARE(queryRows(dir.filePath("plain.DAT"), "SELECT count(*) FROM pragma_table_info('veldra') WHERE name "
                                                  "LIKE 'F_'"),
             QStringList{"0"});
}

#include "tst_bankimport.moc"
