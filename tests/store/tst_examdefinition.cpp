/*
 * Covers the exam definition stored inside an exam file. The tests check what
 * examDefinitionProblem accepts and the message it gives for each fault. They also check that
 * writeExamExtras writes a definition into an SQLite file and readExamDefinition reads it back.
 * Each data row changes networking(), a definition that passes every check, in one way and names
 * the expected problem, where an empty text means none. Faulty files are made by writing a sound
 * definition and then running raw SQL on it; reading must then throw VeldraError naming the file
 * and the problem.
 */
#include "store/Error.h"
#include "store/ExamFile.h"
#include "store/Sqlite.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An empty file is an empty SQLite database.
QString emptyFile(const QTemporaryDir& dir, const QString& name)
{
    // QFile closes when it goes out of scope, so the returned path names a zero-length file that
    // exists.
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    return file.fileName();
}

// Has 3 sections, a pass mark of 70 of 100, 45 minutes and 2 practice exams; every data row alters
// one field of it.
ExamDefinition networking()
{
    ExamDefinition d;
    d.title = QStringLiteral("Networking & Routing");
    d.code = QStringLiteral("NET-1");
    d.version = QStringLiteral("2");
    d.sections = {QStringLiteral("Routing"), QStringLiteral("Switching"), QStringLiteral("Wireless")};
    d.requiredScore = 70;
    d.scaleTop = 100;
    d.minutes = 45;
    d.practiceExams = {QStringLiteral("Practice Exam A"), QStringLiteral("Practice Exam B")};
    return d;
}

} // namespace

class TestExamDefinition : public QObject {
    Q_OBJECT

private slots:
    void definitionProblems_data();
    void definitionProblems();
    void writtenAndReadBack();
    void fileWithoutDefinitionIsTheProgramsOwn();
    void hostileFileRefused_data();
    void hostileFileRefused();
};

void TestExamDefinition::definitionProblems_data()
{
    QTest::addColumn<std::function<void(ExamDefinition&)>>("change");
    QTest::addColumn<QString>("problem");
    using Change = std::function<void(ExamDefinition&)>;
    QTest::newRow("sound") << Change([](ExamDefinition&) {}) << QString();
    QTest::newRow("70 of 100, no practice exams")
        << Change([](ExamDefinition& d) { d.practiceExams.clear(); }) << QString();
    // A title of only spaces counts as empty.
    QTest::newRow("no title") << Change([](ExamDefinition& d) { d.title = "  "; }) << "the title is empty";
    QTest::newRow("title of two lines") << Change([](ExamDefinition& d) { d.title = "a\nb"; })
                                        << "the title is not one line";
    // 201 characters is one over the 200 the message names.
    QTest::newRow("code too long") << Change([](ExamDefinition& d) { d.code = QString(201, 'x'); })
                                   << "the code is longer than 200 characters";
    QTest::newRow("no section") << Change([](ExamDefinition& d) { d.sections.clear(); })
                                << "it has 0 sections; an exam has 1 to 30";
    QTest::newRow("31 sections") << Change([](ExamDefinition& d) {
        d.sections.clear();
        for (int s = 1; s <= 31; ++s)
            d.sections << QString("S%1").arg(s);
    }) << "it has more than 30 sections; an exam has 1 to 30";
    // 30 sections is the top of the range and passes, while 31 fails.
    QTest::newRow("30 sections") << Change([](ExamDefinition& d) {
        d.sections.clear();
        for (int s = 1; s <= 30; ++s)
            d.sections << QString("S%1").arg(s);
    }) << QString();
    // The added "routing" differs from "Routing" only in case and still counts as a duplicate; the
    // message quotes the later spelling.
    QTest::newRow("sections alike") << Change([](ExamDefinition& d) { d.sections << "routing"; })
                                    << "two sections are named \"routing\"";
    // Messages count sections from 1, so index 1 is section 2.
    QTest::newRow("section without a name")
        << Change([](ExamDefinition& d) { d.sections[1] = ""; }) << "the name of section 2 is empty";
    QTest::newRow("negative pass mark") << Change([](ExamDefinition& d) { d.requiredScore = -5; })
                                        << "the required score -5 is not between 1 and 100";
    QTest::newRow("pass above the top") << Change([](ExamDefinition& d) { d.requiredScore = 101; })
                                        << "the required score 101 is not between 1 and 100";
    QTest::newRow("no scale") << Change([](ExamDefinition& d) { d.scaleTop = 0; })
                              << "the top of the scale 0 is not between 1 and 100000";
    QTest::newRow("no time") << Change([](ExamDefinition& d) { d.minutes = 0; })
                             << "the time of 0 minutes is not between 1 and 1440";
    // networking's 2 practice exams plus 6 more make 8, one over the limit of 7.
    QTest::newRow("eight practice exams") << Change([](ExamDefinition& d) {
        for (int e = 0; e < 6; ++e)
            d.practiceExams << QString("More %1").arg(e);
    }) << "it has more than 7 practice exams; an exam has 0 to 7";
    // The character after "a" is character 2 when counting from 1, and the message gives its code
    // point.
    QTest::newRow("control character") << Change([](ExamDefinition& d) { d.sections[0] = QString("a") + QChar(7); })
                                       << "the name of section 1 holds the control character U+0007 at character 2";
}

void TestExamDefinition::definitionProblems()
{
    QFETCH(std::function<void(ExamDefinition&)>, change);
    QFETCH(QString, problem);
    ExamDefinition d = networking();
    change(d);
    QCOMPARE(examDefinitionProblem(d), problem);
}

void TestExamDefinition::writtenAndReadBack()
{
    QTemporaryDir dir;
    const QString path = emptyFile(dir, "net.vexam");
    // The byte array is built with an explicit length of 10 so that the embedded zero byte is
    // kept.
    writeExamExtras(path, networking(), {{"map.png", QByteArray("\x89PNG\0bytes", 10)}});
    // Written twice: the second replaces the first.
    ExamDefinition second = networking();
    // second differs from the first write only in its sections, so comparing sections shows which
    // write is read back.
    second.sections.removeLast();
    writeExamExtras(path, second, {});
    // The result is an optional: it is empty for a file without a definition, and reading throws
    // for a faulty one.
    const std::optional<ExamDefinition> read = readExamDefinition(path);
    QVERIFY(read);
    QCOMPARE(read->title, second.title);
    QCOMPARE(read->code, second.code);
    QCOMPARE(read->version, second.version);
    QCOMPARE(read->sections, second.sections);
    QCOMPARE(read->requiredScore, 70);
    QCOMPARE(read->scaleTop, 100);
    QCOMPARE(read->minutes, 45);
    QCOMPARE(read->practiceExams, second.practiceExams);

    // A definition out of range is not written, and what was there stays.
    ExamDefinition bad = networking();
    bad.minutes = -1;
    // -1 minutes is out of range, so the write throws. Sections that still match second show the
    // earlier content survived.
    QVERIFY_THROWS_EXCEPTION(VeldraError, writeExamExtras(path, bad, {}));
    QCOMPARE(readExamDefinition(path)->sections, second.sections);
}

void TestExamDefinition::fileWithoutDefinitionIsTheProgramsOwn()
{
    QTemporaryDir dir;
    const QString path = emptyFile(dir, "veldra.DAT");
    // A file holding the program's own table but no definition tables reads as no definition, not
    // as an error.
    SqliteFile(path, true).execute("CREATE TABLE veldra (Q_ID INTEGER PRIMARY KEY)");
    QVERIFY(!readExamDefinition(path));
}

void TestExamDefinition::hostileFileRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QStringList many;
    // Sections 4 to 10000 added to networking's 3 give 10,000 in all.
    for (int s = 4; s <= 10000; ++s)
        many << QString("(%1, 'S%1')").arg(s);
    QTest::newRow("10,000 sections")
        << "INSERT INTO exam_sections VALUES " + many.join(',')
        << "net.vexam is not a usable exam: it has more than 30 sections; an exam has 1 to 30.";
    QTest::newRow("negative pass mark")
        << "UPDATE exam_definition SET value=-700 WHERE name='required_score'"
        << "net.vexam is not a usable exam: the required score -700 is not between 1 and 100.";
    // The value '70' stored as text is refused even though it reads as a number; only an integer
    // value passes.
    QTest::newRow("pass mark as text") << "UPDATE exam_definition SET value='70' WHERE name='required_score'"
                                       << "net.vexam is not a usable exam: its required_score is not a whole number.";
    QTest::newRow("no time") << "DELETE FROM exam_definition WHERE name='minutes'"
                             << "net.vexam is not a usable exam: its minutes is not a whole number.";
    // A value this large is reported as not a whole number, not as outside the 1 to 100000 range.
    QTest::newRow("huge scale") << "UPDATE exam_definition SET value=99999999999 WHERE name='scale_top'"
                                << "net.vexam is not a usable exam: its scale_top is not a whole number.";
    // Deleting number 2 leaves sections 1 and 3, which breaks the run of numbers.
    QTest::newRow("a gap in the sections")
        << "DELETE FROM exam_sections WHERE number=2"
        << "net.vexam is not a usable exam: its sections are not numbered 1, 2, 3, ....";
    // X'41' stores the name as a blob, and a name that is not text counts as missing.
    QTest::newRow("section name as bytes") << "UPDATE exam_sections SET name=X'41' WHERE number=1"
                                           << "net.vexam is not a usable exam: section 1 has no name.";
    QTest::newRow("no title") << "DELETE FROM exam_definition WHERE name='title'"
                              << "net.vexam is not a usable exam: its title is not a text.";
    QTest::newRow("sections table gone")
        << "DROP TABLE exam_sections"
        << "net.vexam is not a usable exam: its definition has no table exam_sections.";
}

void TestExamDefinition::hostileFileRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = emptyFile(dir, "net.vexam");
    writeExamExtras(path, networking(), {});
    // The SQL runs after a sound write, so each row damages exactly one part of the file.
    SqliteFile(path, true).execute(sql);
    try {
        readExamDefinition(path);
        // Reaching this line means the read accepted the file, which fails the row.
        QFAIL("read");
    } catch (const VeldraError& e) {
        QCOMPARE(e.message(), message);
    }
}

QTEST_MAIN(TestExamDefinition)
#include "tst_examdefinition.moc"
