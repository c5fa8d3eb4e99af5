/*
 * Tests a compiler that turns a JSON question source and a picture folder into a table file, and
 * checks what it refuses, what it writes and what it leaves behind. question() builds a question
 * that passes every check, and bank() and bankWith() wrap such questions in a source, so each
 * refusal row changes one field and looks for that one problem. Workspace holds the source and
 * pictures in a temporary folder, and checkRefused() compiles over an existing bank and requires
 * it to be left byte for byte. Other tests read a compiled table back, export it again, run the
 * bankc program, and confine exhibits to the picture folder. main() doubles as a child process
 * that takes a lock and waits to be killed, for the work-folder test.
 */
#include "BankCompiler.h"
#include "fixtures/Fixtures.h"
#include "formats/TableExport.h"
#include "store/Fields.h"
#include "store/ItemKey.h"
#include "store/Table.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QtTest>

namespace {

// A sound question; overrides replace its keys, and a null override removes one.
QJsonObject question(int id, const QJsonObject& overrides = {})
{
    // Each default is chosen to pass: exam 1 is within 0 to 7, section 2 within 1 to 6, and a
    // single-choice question has exactly one key, "b", naming the second of three answers.
    QJsonObject q{{"id", id},
                  {"exam", 1},
                  {"section", 2},
                  {"multiple", false},
                  {"question", QString("Question %1?").arg(id)},
                  {"answers", QJsonArray{"one", "two", "three"}},
                  {"correct", QJsonArray{"b"}},
                  {"explanation", "Because."}};
    // A JSON null in the overrides deletes the key rather than storing null, which is how the rows
    // make a field "missing"; any other value replaces or adds the key.
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (it.value().isNull())
            q.remove(it.key());
        else
            q.insert(it.key(), it.value());
    }
    return q;
}

// On malformed JSON, QJsonDocument::fromJson gives a null document whose object() is empty, so a
// broken override string silently overrides nothing.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// toJson() writes the indented form, with a space after each colon; refusedBytes_data splices into
// that exact text, such as `"explanation": "`.
QString bank(const QJsonArray& questions)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"questions", questions}}).toJson());
}

// Three questions, the one at position `at` carrying the overrides.
QString bankWith(int at, const char* overrides)
{
    // Ids run 1 to 3 in order. With `at` 0 no question is touched, which gives three sound
    // questions.
    QJsonArray qs;
    for (int id = 1; id <= 3; ++id)
        qs.append(question(id, id == at ? parse(overrides) : QJsonObject()));
    return bank(qs);
}

// A failed QVERIFY2 records the failure but returns only from this helper, so the calling test
// goes on running.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// A missing or unreadable file reads as empty, the same as an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden entries are listed so that dot-named work folders left by a run show up. Sorting by name,
// case-sensitively, fixes the order: ".veldra-bank-Living" comes before ".veldra-bank-notours" (L
// before n), and both come before "veldra.DAT".
QStringList folderListing(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A source file and a picture folder holding good.png (a picture) and bad.png (text), beside a
// program folder that already has a bank.
class Workspace {
public:
    // bad.png carries a picture's name but text contents, so the compiler must judge an exhibit by
    // its bytes and not by its extension.
    Workspace()
    {
        QDir(dir_.path()).mkdir("pictures");
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(pictures() + "/good.png", "PNG");
        writeFile(pictures() + "/bad.png", "this is not a picture");
    }
    QString source() const { return dir_.filePath("bank.json"); }
    QString pictures() const { return dir_.filePath("pictures"); }
    void writeSource(const QString& text) const { writeFile(source(), text.toUtf8()); }

private:
    // QTemporaryDir deletes the folder and everything in it when the Workspace is destroyed, so
    // each test starts from a fresh one.
    QTemporaryDir dir_;
};

// Used only to make failure messages readable; every problem is shown as it would be printed for
// "bank.json".
QString describeAll(const std::vector<CompileProblem>& problems)
{
    QStringList lines;
    for (const CompileProblem& p : problems)
        lines << describeProblem("bank.json", p);
    return lines.join('\n');
}

// Compiles the source over a program folder's bank: the problem is reported, and the bank is left
// byte for byte with nothing beside it.
void checkRefused(const QByteArray& source, int questionId, const QString& field, const QString& word)
{
    Workspace ws;
    writeFile(ws.source(), source);
    // The program folder first gets a real two-question bank, so there are known bytes to compare
    // after the refused compile.
    ProgramFolder folder;
    folder.writeBank(sampleQuestions(2));
    const QByteArray before = readFile(folder.file("veldra.DAT"));

    const std::vector<CompileProblem> problems =
        compileBank(ws.source(), ws.pictures(), folder.file("veldra.DAT"), testSession());

    // Problems with the file as a whole carry question id 0 and an empty field. The row passes if
    // any one problem matches, so further problems caused by the same change do not fail it.
    const bool found = std::any_of(problems.begin(), problems.end(), [&](const CompileProblem& p) {
        return p.questionId == questionId && p.field == field && p.message.contains(word);
    });
    QVERIFY2(found, qPrintable("got:\n" + describeAll(problems)));
    // A refusal must not touch the existing bank.
    QCOMPARE(readFile(folder.file("veldra.DAT")), before);
    // Nothing may be left beside the bank: no work folder, lock or half-written file.
    QCOMPARE(folderListing(folder.path()), QStringList{"veldra.DAT"});
}

} // namespace

class TestBankCompiler : public QObject {
    Q_OBJECT

private slots:
    void refusedSources_data();
    void refusedSources();
    void refusedBytes_data();
    void refusedBytes();
    void everyProblemIsReported();
    void failedWriteLeavesNoTrace();
    void compiledBankReadsBack();
    void commandLine_data();
    void commandLine();
    void realBankCompiles();
    void otherKindsCompile();
    void textLimits_data();
    void textLimits();
    void outputThatIsAnInputIsRefused_data();
    void outputThatIsAnInputIsRefused();
    void workFoldersOfKilledRunsAreCleared();
    void exhibitsInsideThePictureFolder_data();
    void exhibitsInsideThePictureFolder();
};

// Each row gives the source text, the question id the problem must name (0 for the whole file),
// the field (empty when none), and a word the message must contain.
void TestBankCompiler::refusedSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("questionId");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("word");

    // The file as a whole
    QTest::newRow("not JSON") << "{\n  \"questions\": [\n    {\"id\": 1,, }\n  ]\n}" << 0 << ""
                              << "line 3";
    // Valid JSON whose top level is a list and not an object.
    QTest::newRow("not an object") << "[]" << 0 << ""
                                   << "object";
    QTest::newRow("no question list") << "{}" << 0 << "questions"
                                      << "missing";
    QTest::newRow("question list not a list") << "{\"questions\": 5}" << 0 << "questions"
                                              << "list";
    // A present but empty list is refused, as well as a missing one.
    QTest::newRow("empty bank") << "{\"questions\": []}" << 0 << "questions"
                                << "no questions";
    // Built by hand because bank() only ever writes the "questions" key.
    QTest::newRow("unknown bank key")
        << QString::fromUtf8(
               QJsonDocument(QJsonObject{{"questions", QJsonArray{question(1)}}, {"title", "x"}}).toJson())
        << 0 << "title"
        << "not a field";
    // The second entry has no id to name, so the problem is reported under its position, 2.
    QTest::newRow("entry not an object") << bank({question(1), 5}) << 2 << ""
                                         << "object";

    // Ids: the record numbers the program uses are the ids, so they must run 1..n
    QTest::newRow("id missing") << bankWith(2, R"({"id": null})") << 2 << "id"
                                << "missing";
    // A string holding a digit is still refused; the id must be a JSON number.
    QTest::newRow("id as text") << bankWith(2, R"({"id": "2"})") << 2 << "id"
                                << "whole number";
    QTest::newRow("id zero") << bankWith(1, R"({"id": 0})") << 1 << "id"
                             << "from 1";
    // The second entry says 3, but ids must equal positions, so the message asks for 2.
    QTest::newRow("id gap") << bank({question(1), question(3)}) << 3 << "id"
                            << "must be 2";
    // A single entry with id 2 is refused because the first id must be 1.
    QTest::newRow("not starting at 1") << bank({question(2)}) << 2 << "id"
                                       << "must be 1";
    // The third entry repeats id 1, and the problem is reported under id 1.
    QTest::newRow("id repeated") << bank({question(1), question(2), question(1)}) << 1 << "id"
                                 << "repeats";

    // Plain fields
    QTest::newRow("exam too high") << bankWith(2, R"({"exam": 8})") << 2 << "exam"
                                   << "0 to 7";
    // Both ends of the 0 to 7 range are checked; -1 falls below it.
    QTest::newRow("exam negative") << bankWith(2, R"({"exam": -1})") << 2 << "exam"
                                   << "0 to 7";
    // 1.5 is in range but not whole, so it gets its own message.
    QTest::newRow("exam fraction") << bankWith(2, R"({"exam": 1.5})") << 2 << "exam"
                                   << "whole number";
    QTest::newRow("exam missing") << bankWith(2, R"({"exam": null})") << 2 << "exam"
                                  << "missing";
    // Sections run 1 to 6, so 0 is refused even though exam 0 is allowed.
    QTest::newRow("section zero") << bankWith(3, R"({"section": 0})") << 3 << "section"
                                  << "1 to 6";
    QTest::newRow("section too high") << bankWith(3, R"({"section": 7})") << 3 << "section"
                                      << "1 to 6";
    QTest::newRow("multiple as text") << bankWith(1, R"({"multiple": "yes"})") << 1 << "multiple"
                                      << "true or false";
    QTest::newRow("multiple missing") << bankWith(1, R"({"multiple": null})") << 1 << "multiple"
                                      << "missing";
    // Text of spaces only counts as empty.
    QTest::newRow("question blank") << bankWith(2, R"({"question": "  "})") << 2 << "question"
                                    << "empty";
    QTest::newRow("question missing") << bankWith(2, R"({"question": null})") << 2 << "question"
                                      << "missing";
    QTest::newRow("explanation missing") << bankWith(2, R"({"explanation": null})") << 2 << "explanation"
                                         << "missing";
    QTest::newRow("explanation a number") << bankWith(2, R"({"explanation": 4})") << 2 << "explanation"
                                          << "text";
    // The optional fields sim and note may be left out, but when given they must be text.
    QTest::newRow("sim a number") << bankWith(2, R"({"sim": 4})") << 2 << "sim"
                                  << "text";
    QTest::newRow("note a list") << bankWith(2, R"({"note": []})") << 2 << "note"
                                 << "text";
    // The message names the field the misspelt key is close to.
    QTest::newRow("typo in a key") << bankWith(2, R"({"explantion": "x"})") << 2 << "explantion"
                                   << "explanation";
    QTest::newRow("unknown key") << bankWith(2, R"({"difficulty": 3})") << 2 << "difficulty"
                                 << "not a field";
    // 10 << 20 is 10485760 one-byte 'q' characters, so the reported size is 10485760 bytes against
    // a limit of 65536.
    QTest::newRow("question of 10 MB") << bank({question(1),
                                                question(2, QJsonObject{{"question", QString(10 << 20, 'q')}})})
                                       << 2 << "question"
                                       << "10485760 bytes, at most 65536";
    QTest::newRow("NUL in a question") << bankWith(2, R"({"question": "a\u0000b"})") << 2 << "question"
                                       << "control character U+0000 at character 2";
    QTest::newRow("bell in an explanation") << bankWith(2, R"({"explanation": "ding\u0007"})") << 2 << "explanation"
                                            << "control character U+0007";

    // Answers and keys
    QTest::newRow("one answer") << bankWith(1, R"({"answers": ["only"], "correct": ["a"]})") << 1 << "answers"
                                << "at least 2";
    // Seven answers exceed the limit of six; the key "b" still points at a real answer.
    QTest::newRow("seven answers") << bankWith(1, R"({"answers": ["1","2","3","4","5","6","7"]})") << 1 << "answers"
                                   << "at most 6";
    // The empty string is the second answer, so it is named by the letter b.
    QTest::newRow("empty answer") << bankWith(1, R"({"answers": ["x", "", "z"], "correct": ["a"]})") << 1 << "answers"
                                  << "b is empty";
    QTest::newRow("answer a number") << bankWith(1, R"({"answers": ["x", 2]})") << 1 << "answers"
                                     << "text";
    // The escape character sits in the second answer, hence "answer b".
    QTest::newRow("escape in an answer") << bankWith(1, R"({"answers": ["x", "\u001b[31m"]})") << 1 << "answers"
                                         << "answer b holds the control character U+001B";
    QTest::newRow("answers not a list") << bankWith(1, R"({"answers": "x"})") << 1 << "answers"
                                        << "list";
    // " " counts as empty, and key b points at it, so the key field is refused as well as the
    // answer.
    QTest::newRow("key on an empty answer")
        << bankWith(1, R"({"answers": ["x", " ", "z"], "correct": ["b"]})") << 1 << "correct"
        << "empty answer";
    // With three answers the letters a to c are valid, so "d" names no answer.
    QTest::newRow("key past the answers") << bankWith(1, R"({"correct": ["d"]})") << 1 << "correct"
                                          << "no answer";
    // One answer is also refused on its own; this row only needs the key problem to be among those
    // reported.
    QTest::newRow("key past a short list")
        << bankWith(1, R"({"answers": ["only"], "correct": ["b"]})") << 1 << "correct"
        << "no answer";
    // Letters run a to f, one for each of at most six answers, so "g" is no letter.
    QTest::newRow("key letter g") << bankWith(1, R"({"correct": ["g"]})") << 1 << "correct"
                                  << "letter";
    // Upper-case letters are refused in the source.
    QTest::newRow("key upper case") << bankWith(1, R"({"correct": ["B"]})") << 1 << "correct"
                                    << "letter";
    QTest::newRow("key a number") << bankWith(1, R"({"correct": [1]})") << 1 << "correct"
                                  << "letter";
    // Even on a multiple-choice question, the same letter may not be listed twice.
    QTest::newRow("key named twice") << bankWith(1, R"({"multiple": true, "correct": ["a", "a"]})") << 1 << "correct"
                                     << "twice";
    QTest::newRow("keys not a list") << bankWith(1, R"({"correct": "b"})") << 1 << "correct"
                                     << "list";
    QTest::newRow("keys missing") << bankWith(1, R"({"correct": null})") << 1 << "correct"
                                  << "missing";
    // A question that is not multiple needs exactly one key; two keys and none are both refused.
    QTest::newRow("single with two keys") << bankWith(3, R"({"correct": ["a", "c"]})") << 3 << "correct"
                                          << "exactly one";
    QTest::newRow("single with no key") << bankWith(3, R"({"correct": []})") << 3 << "correct"
                                        << "exactly one";
    // A multiple-choice question may have several keys but not none.
    QTest::newRow("multiple with no key") << bankWith(3, R"({"multiple": true, "correct": []})") << 3 << "correct"
                                          << "at least one";

    // Exhibits
    // Questions of other kinds than choice
    QTest::newRow("kind unknown") << bankWith(2, R"({"kind": "essay"})") << 2 << "kind"
                                  << "must be";
    // Only multiple and correct are removed, so the choice field answers that remains is reported
    // as foreign to a short answer question.
    QTest::newRow("choice fields on a short answer")
        << bankWith(2, R"({"kind": "shortanswer", "accepted": ["x"], "multiple": null, "correct": null})") << 2
        << "answers"
        << "not a field of a short answer question";
    // The key field of another kind placed on a choice question is refused.
    QTest::newRow("key field on a choice question") << bankWith(2, R"({"accepted": ["x"]})") << 2 << "accepted"
                                                    << "give the question's";
    // A short answer question with every choice field removed still needs its own accepted list.
    QTest::newRow("accepted answers missing")
        << bankWith(2, R"({"kind": "shortanswer", "multiple": null, "answers": null, "correct": null})") << 2
        << "accepted"
        << "missing";
    // Each value must be an object, so the text "3" is refused.
    QTest::newRow("values as texts")
        << bankWith(2, R"({"kind": "numerical", "values": ["3"], "multiple": null, "answers": null, "correct": null})")
        << 2 << "values"
        << "needs \"values\" a list of";
    // A tolerance below zero is refused.
    QTest::newRow("negative tolerance")
        << bankWith(2, R"({"kind": "numerical", "values": [{"value": 3, "tolerance": -1}], "multiple": null,
                           "answers": null, "correct": null})")
        << 2 << "values"
        << "tolerance of 0 or more";
    // A matching question needs at least two pairs.
    QTest::newRow("one pair") << bankWith(
                                     3,
                                     R"({"kind": "matching", "pairs": [{"left": "a", "right": "1"}], "multiple": null,
                           "answers": null, "correct": null})")
                              << 3 << "pairs"
                              << "fewer than 2";
    // " " counts as empty among the texts to order.
    QTest::newRow("empty text to order")
        << bankWith(1, R"({"kind": "ordering", "order": ["a", " "], "multiple": null, "answers": null,
                           "correct": null})")
        << 1 << "order"
        << "empty";

    // The name is looked up in the picture folder from the Workspace, which has no gone.png.
    QTest::newRow("exhibit missing") << bankWith(2, R"({"exhibit1": "gone.png"})") << 2 << "exhibit1"
                                     << "not found";
    // bad.png exists but holds text.
    QTest::newRow("exhibit not a picture") << bankWith(2, R"({"exhibit2": "bad.png"})") << 2 << "exhibit2"
                                           << "picture";
    // Even a path that leads back to good.png is refused, because an exhibit is a bare name.
    QTest::newRow("exhibit a path") << bankWith(2, R"({"exhibit1": "../pictures/good.png"})") << 2 << "exhibit1"
                                    << "path";
    // A path starting with "/" is refused whether or not the file exists.
    QTest::newRow("exhibit an absolute path") << bankWith(2, R"({"exhibit1": "/etc/hostname"})") << 2 << "exhibit1"
                                              << "absolute";
    // Backslash separators are checked as well as forward slashes.
    QTest::newRow("exhibit climbing, Windows") << bankWith(2, R"({"exhibit2": "..\\pictures\\good.png"})") << 2
                                               << "exhibit2"
                                               << "climbs";
    // "." resolves to the picture folder itself, which is no file, so it is reported as not found.
    QTest::newRow("exhibit a folder") << bankWith(2, R"({"exhibit1": "."})") << 2 << "exhibit1"
                                      << "not found";
    // A number where an exhibit name is expected.
    QTest::newRow("exhibit a number") << bankWith(2, R"({"exhibit2": 1})") << 2 << "exhibit2"
                                      << "text";
}

// The QString row is written as UTF-8 before the shared check runs.
void TestBankCompiler::refusedSources()
{
    QFETCH(QString, source);
    QFETCH(int, questionId);
    QFETCH(QString, field);
    QFETCH(QString, word);
    checkRefused(source.toUtf8(), questionId, field, word);
}

// These rows need raw bytes that a QString column could not carry, such as invalid UTF-8.
void TestBankCompiler::refusedBytes_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("questionId");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("word");
    // Every row starts from this one-question bank in its indented form and changes a few bytes.
    const QByteArray good = bank({question(1)}).toUtf8();
    // A lone 0xE9 byte is not valid UTF-8, so the file is refused as a whole, with id 0 and no
    // field.
    QTest::newRow("Latin-1 letter in a text")
        << QByteArray(good).replace("\"explanation\": \"", "\"explanation\": \"caf\xe9 ") << 0 << ""
        << "invalid UTF8";
    // The bad byte in a key name is caught in the same way before any field checks.
    QTest::newRow("Latin-1 letter in a key") << QByteArray(good).replace("\"multiple\"", "\"m\xfcltiple\"") << 0 << ""
                                             << "invalid UTF8";
    // The explicit length 14 is needed because the literal holds a NUL: `"question": "` is 13
    // bytes and the NUL is the 14th. The row expects it to get through to the field check and be
    // reported for question 1.
    QTest::newRow("raw NUL in a text") << QByteArray(good).replace("\"question\": \"",
                                                                   QByteArray("\"question\": \"\0", 14))
                                       << 1 << "question"
                                       << "control character U+0000";
    // The source is rewritten as UTF-16 little-endian behind a 0xFF 0xFE mark: low byte then high
    // byte for each character. That is refused as not valid JSON.
    QByteArray utf16("\xff\xfe", 2);
    for (QChar c : QString::fromUtf8(good))
        utf16.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    QTest::newRow("UTF-16") << utf16 << 0 << ""
                            << "not valid JSON";
}

// The raw bytes go to the shared check unchanged.
void TestBankCompiler::refusedBytes()
{
    QFETCH(QByteArray, source);
    QFETCH(int, questionId);
    QFETCH(QString, field);
    QFETCH(QString, word);
    checkRefused(source, questionId, field, word);
}

// Question 1 has one bad field and question 3 has two; the compile must report all three and not
// stop at the first.
void TestBankCompiler::everyProblemIsReported()
{
    Workspace ws;
    ws.writeSource(
        bank({question(1, parse(R"({"section": 9})")), question(2), question(3, parse(R"({"exam": 8, "sim": 4})"))}));
    // An empty output folder, so anything the failed compile left would show in the listing.
    QTemporaryDir out;

    const std::vector<CompileProblem> problems =
        compileBank(ws.source(), ws.pictures(), out.filePath("veldra.DAT"), testSession());

    QStringList got;
    for (const CompileProblem& p : problems)
        got << QString("%1 %2").arg(p.questionId).arg(p.field);
    // The order is fixed: by question, then by field within question 3.
    QCOMPARE(got, (QStringList{"1 section", "3 exam", "3 sim"}));
    QCOMPARE(folderListing(out.path()), QStringList{});
}

void TestBankCompiler::failedWriteLeavesNoTrace()
{
    // The output is a folder.
    Workspace ws;
    ws.writeSource(bank({question(1)}));
    QTemporaryDir out;
    // The output path is a folder with a file in it, which the compile must neither replace nor
    // empty.
    QDir(out.path()).mkdir("veldra.DAT");
    writeFile(out.filePath("veldra.DAT/kept.txt"), "kept");

    const std::vector<CompileProblem> problems =
        compileBank(ws.source(), ws.pictures(), out.filePath("veldra.DAT"), testSession());

    // Exactly one problem, naming the output path.
    QCOMPARE(int(problems.size()), 1);
    QVERIFY2(problems[0].message.contains("veldra.DAT"), qPrintable(problems[0].message));
    // The folder is still there and still holds kept.txt.
    QCOMPARE(folderListing(out.path()), QStringList{"veldra.DAT"});
    QCOMPARE(folderListing(out.filePath("veldra.DAT")), QStringList{"kept.txt"});

    // The output links into a folder that is not there, so the final replacement fails after the
    // table has been built: the working folder goes with it.
    QVERIFY(QFile::link(out.filePath("absent/veldra.DAT"), out.filePath("linked.DAT")));
    // linked.DAT is a dangling symbolic link, so the table is built first and only the final
    // replacement fails.
    const std::vector<CompileProblem> replaced =
        compileBank(ws.source(), ws.pictures(), out.filePath("linked.DAT"), testSession());
    QCOMPARE(int(replaced.size()), 1);
    QVERIFY2(replaced[0].message.contains("cannot replace"), qPrintable(replaced[0].message));
    // Only the link and the earlier folder remain, so the working folder was removed after the
    // failed replacement.
    QCOMPARE(folderListing(out.path()), (QStringList{"linked.DAT", "veldra.DAT"}));
    // The link is removed so that the next listing shows only veldra.DAT.
    QFile::remove(out.filePath("linked.DAT"));

    // The output's own folder is missing; the compile refuses and creates nothing.
    const std::vector<CompileProblem> noFolder =
        compileBank(ws.source(), ws.pictures(), out.filePath("absent/veldra.DAT"), testSession());
    QCOMPARE(int(noFolder.size()), 1);
    QVERIFY(noFolder[0].message.contains("does not exist"));
    QCOMPARE(folderListing(out.path()), QStringList{"veldra.DAT"});
}

void TestBankCompiler::compiledBankReadsBack()
{
    Workspace ws;
    // Question 1 uses the lowest exam and section and an exhibit; question 2 the highest, six
    // answers and keys given out of order; question 3 two answers and only the second exhibit.
    ws.writeSource(bank({
        question(1, parse(R"({"exam": 0, "section": 1, "question": "Which is first?",
                              "answers": ["a1", "a2", "a3", "a4"], "correct": ["c"],
                              "exhibit1": "good.png", "explanation": "Third is right."})")),
        question(2, parse(R"({"exam": 7, "section": 6, "multiple": true,
                              "answers": ["b1", "b2", "b3", "b4", "b5", "b6"], "correct": ["f", "a"],
                              "sim": "sim text", "note": "memo text", "exhibit1": ""})")),
        question(3, parse(R"({"answers": ["yes", "no"], "correct": ["b"], "exhibit2": "good.png"})")),
    }));
    // Replaces a bank that was there before, of a different size.
    ProgramFolder folder;
    // An older bank of five records is already there, so the result shows it is replaced and not
    // added to.
    folder.writeBank(sampleQuestions(5));

    // The optional last argument receives the number of records written.
    int written = 0;
    const std::vector<CompileProblem> problems =
        compileBank(ws.source(), ws.pictures(), folder.file("veldra.DAT"), testSession(), &written);
    QVERIFY2(problems.empty(), qPrintable(describeAll(problems)));
    QCOMPARE(written, 3);
    // The replacement leaves only the bank in the folder.
    QCOMPARE(folderListing(folder.path()), QStringList{"veldra.DAT"});

    // The table is opened under the test session by its bare name, not by the path compileBank was
    // given.
    Table t;
    t.setSession(&testSession());
    t.setTableName("veldra.DAT");
    t.open();
    QCOMPARE(t.recordCount(), 3);
    auto text = [&](const char* name) { return t.fieldByName(name).asString(); };
    auto integer = [&](const char* name) { return int(t.fieldByName(name).asInteger()); };
    // The six A flags are read back as letters in field order, so A3 set gives "C", and keys given
    // as ["f", "a"] read back as "AF".
    auto keys = [&] {
        QString k;
        for (int n = 1; n <= 6; ++n)
            if (t.fieldByName(QString("A%1").arg(n)).asBoolean())
                k += QChar('A' + n - 1);
        return k;
    };
    // There are always six answer fields; unused ones read as empty strings.
    auto answers = [&] {
        QStringList a;
        for (int n = 1; n <= 6; ++n)
            a << t.fieldByName(QString("Q%1").arg(n)).asString();
        return a;
    };
    // Every record number must equal the stored id, which is why ids must run 1 to n.
    for (t.first(); !t.eof(); t.next())
        QCOMPARE(t.recNo(), integer("Q_ID"));

    t.setRecNo(1);
    QCOMPARE(integer("Q_EXAM_N"), 0);
    QCOMPARE(integer("Q_SECT"), 1);
    QCOMPARE(t.fieldByName("Q_TYPE").asBoolean(), false);
    QCOMPARE(text("Q_TEXT"), QString("Which is first?"));
    QCOMPARE(text("Q_EXPL"), QString("Third is right."));
    // Four answers are padded with two empty fields.
    QCOMPARE(answers(), (QStringList{"a1", "a2", "a3", "a4", "", ""}));
    QCOMPARE(keys(), QString("C"));
    QCOMPARE(text("PICT1"), QString("good.png"));
    // Fields left out of the source read back as empty.
    QCOMPARE(text("PICT2"), QString());
    QCOMPARE(text("Q_SIM"), QString());
    QCOMPARE(text("U_MEMO"), QString());

    t.setRecNo(2);
    QCOMPARE(integer("Q_EXAM_N"), 7);
    QCOMPARE(integer("Q_SECT"), 6);
    QCOMPARE(t.fieldByName("Q_TYPE").asBoolean(), true);
    QCOMPARE(answers(), (QStringList{"b1", "b2", "b3", "b4", "b5", "b6"}));
    QCOMPARE(keys(), QString("AF"));
    // An exhibit given as "" is stored empty.
    QCOMPARE(text("PICT1"), QString());
    QCOMPARE(text("Q_SIM"), QString("sim text"));
    QCOMPARE(text("U_MEMO"), QString("memo text"));

    t.setRecNo(3);
    QCOMPARE(answers(), (QStringList{"yes", "no", "", "", "", ""}));
    QCOMPARE(keys(), QString("B"));
    QCOMPARE(text("PICT1"), QString());
    QCOMPARE(text("PICT2"), QString("good.png"));
}

void TestBankCompiler::otherKindsCompile()
{
    Workspace ws;
    // One question of each kind. Question 6 names "choice" explicitly, and the second numerical
    // value gives no tolerance and is written as -1e3.
    const QJsonArray source{
        question(1),
        question(2, parse(R"({"kind": "shortanswer", "accepted": ["Paris", "Par*"], "caseSensitive": true,
                              "multiple": null, "answers": null, "correct": null})")),
        question(3, parse(R"({"kind": "numerical", "values": [{"value": 3, "tolerance": 0.5}, {"value": -1e3}],
                              "multiple": null, "answers": null, "correct": null})")),
        question(4, parse(R"({"kind": "matching", "pairs": [{"left": "cat", "right": "mammal"},
                              {"left": "eagle", "right": "bird"}], "extraRights": ["fish"],
                              "multiple": null, "answers": null, "correct": null})")),
        question(5, parse(R"({"kind": "ordering", "order": ["one", "two", "three"],
                              "multiple": null, "answers": null, "correct": null})")),
        question(6, parse(R"({"kind": "choice"})"))};
    ws.writeSource(bank(source));
    QTemporaryDir out;
    const std::vector<CompileProblem> problems =
        compileBank(ws.source(), ws.pictures(), out.filePath("veldra.DAT"), testSession());
    QVERIFY2(problems.empty(), qPrintable(describeAll(problems)));

    // The bank opens as the program opens it, held to its rules.
    Table t;
    t.setSession(&testSession());
    t.setTableName(out.filePath("veldra.DAT"));
    // The existing comment above gives the reason for opening the table this way.
    t.setOutsideSource(true);
    t.open();
    QCOMPARE(t.recordCount(), 6);
    QStringList kinds;
    QStringList keys;
    for (t.first(); !t.eof(); t.next()) {
        kinds << t.fieldByName(KindFieldName).asString();
        keys << t.fieldByName(KeyFieldName).asString();
    }
    // Choice questions store an empty kind, whether the kind was left out (question 1) or given
    // (question 6).
    QCOMPARE(kinds, (QStringList{"", "shortanswer", "numerical", "matching", "ordering", ""}));
    ItemKey numerical;
    numerical.kind = ItemKind::Numerical;
    // The missing tolerance reads back as 0 and -1e3 as -1000.
    numerical.values = {{3, 0.5}, {-1000, 0}};
    QCOMPARE(keyFromText(ItemKind::Numerical, keys[2]), std::optional<ItemKey>(numerical));
    ItemKey matching;
    matching.kind = ItemKind::Matching;
    matching.pairs = {{"cat", "mammal"}, {"eagle", "bird"}};
    matching.extraRights = QStringList{"fish"};
    QCOMPARE(keyFromText(ItemKind::Matching, keys[3]), std::optional<ItemKey>(matching));
    // A choice question keeps its key in the A fields, so the separate key field is empty.
    QCOMPARE(keys[0], QString());
    // Record 2 is the short answer question, whose choice fields are left blank and unset.
    t.setRecNo(2);
    QCOMPARE(t.fieldByName("Q1").asString(), QString());
    QCOMPARE(t.fieldByName("A1").asBoolean(), false);
    t.close();

    // Written back as the bank's JSON source, the questions are as they were given.
    const TableExportOutcome exported = exportTable("json", out.filePath("veldra.DAT"), out.filePath("back.json"),
                                                    testSession(), std::nullopt, [](const QString&) { return false; });
    // The export must succeed before its output is compared.
    QVERIFY2(exported.problems.isEmpty(), qPrintable(exported.problems.join('\n')));
    const QJsonArray back =
        QJsonDocument::fromJson(readFile(out.filePath("back.json"))).object().value("questions").toArray();
    QCOMPARE(back.size(), source.size());
    // Only positions 1 to 4, questions 2 to 5, are compared: the four that are not choice
    // questions.
    for (int i = 1; i < 5; ++i) {
        QJsonObject expected = source[i].toObject();
        expected.remove("sim");
        // Exhibits come back as empty strings even when the source left them out.
        expected.insert("exhibit1", "");
        expected.insert("exhibit2", "");
        // Short answer questions without caseSensitive come back with false; question 2 gives
        // true, so it is kept.
        if (!expected.contains("caseSensitive") && expected.value("kind") == "shortanswer")
            expected.insert("caseSensitive", false);
        // Numerical values come back with an explicit tolerance and -1e3 written as -1000.
        if (expected.value("kind") == "numerical")
            expected.insert("values", QJsonArray{QJsonObject{{"value", 3}, {"tolerance", 0.5}},
                                                 QJsonObject{{"value", -1000}, {"tolerance", 0}}});
        QCOMPARE(back[i].toObject(), expected);
    }

    // A bank of choice questions only is made as before, without the kind fields.
    ws.writeSource(bank({question(1), question(2)}));
    // A source of choice questions only compiles without problems.
    QVERIFY(compileBank(ws.source(), ws.pictures(), out.filePath("choice.DAT"), testSession()).empty());
    Table choice;
    choice.setSession(&testSession());
    choice.setTableName(out.filePath("choice.DAT"));
    choice.open();
    // Such a table has no kind field at all.
    QVERIFY(!choice.findField(KindFieldName).has_value());
}

void TestBankCompiler::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // within the first line of stderr, or of stdout on success

    // Without arguments the program prints its usage and exits with 2.
    QTest::newRow("no arguments") << QStringList{} << QString() << 2 << "usage: bankc";
    // Four arguments are too many; three are used when a source is given.
    QTest::newRow("too many") << QStringList{"a", "b", "c", "d"} << QString() << 2 << "usage: bankc";
    // File-level and field problems are printed as "file: question n, field f: message" and give
    // exit code 1.
    QTest::newRow("bad section") << QStringList{} << bankWith(1, R"({"section": 9})") << 1
                                 << "bank.json: question 1, field section: must be 1 to 6";
    QTest::newRow("not JSON") << QStringList{} << "{" << 1 << "bank.json: line 1, column 2: not valid JSON";
    // bankWith(0, "{}") is three sound questions, so the count printed is 3.
    QTest::newRow("good") << QStringList{} << bankWith(0, "{}") << 0 << "3 questions written";
}

void TestBankCompiler::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, source);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);

    Workspace ws;
    QTemporaryDir out;
    // Rows without a source keep their own arguments and never name an output file.
    if (!source.isEmpty()) {
        ws.writeSource(source);
        args = QStringList{ws.source(), ws.pictures(), out.filePath("veldra.DAT")};
    }
    QProcess bankc;
    // VELDRA_BIN_DIR is a string literal pasted onto "/bankc" at compile time.
    bankc.start(VELDRA_BIN_DIR "/bankc", args);
    // No time limit on the run.
    QVERIFY(bankc.waitForFinished(-1));
    QCOMPARE(bankc.exitStatus(), QProcess::NormalExit);
    QCOMPARE(bankc.exitCode(), exitCode);
    // Success is read from standard output and failure from standard error.
    const QString printed =
        QString::fromUtf8(exitCode == 0 ? bankc.readAllStandardOutput() : bankc.readAllStandardError());
    QVERIFY2(printed.split('\n').first().contains(expected), qPrintable(printed));

    // What bankc writes opens under the session the program itself uses.
    QCOMPARE(QFileInfo::exists(out.filePath("veldra.DAT")), exitCode == 0);
    if (exitCode == 0) {
        Table t;
        t.setSession(&testSession());
        t.setTableName(out.filePath("veldra.DAT"));
        t.open();
        QCOMPARE(t.recordCount(), 3);
    }
}

// Compiles the project's own bank against the program folder's pictures, and skips when that
// folder has none yet.
void TestBankCompiler::realBankCompiles()
{
    const QString programDir = VELDRA_BIN_DIR;
    if (!QFileInfo::exists(programDir + "/logo.png"))
        QSKIP("the program folder has no pictures yet");
    const QString source = VELDRA_SOURCE_DIR "/data/bank.json";
    QTemporaryDir out;

    int written = 0;
    const std::vector<CompileProblem> problems =
        compileBank(source, programDir, out.filePath("veldra.DAT"), testSession(), &written);
    QVERIFY2(problems.empty(), qPrintable(describeAll(problems)));
    const int inSource = QJsonDocument::fromJson(readFile(source)).object().value("questions").toArray().size();
    QVERIFY(inSource > 0);
    // Every question in the source must be written.
    QCOMPARE(written, inSource);
}

// The limits are 65536 bytes for a question and 8192 for each answer and for the explanation.
void TestBankCompiler::textLimits_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // empty when the text is accepted

    QTest::newRow("question at the limit") << "question" << QString(65536, 'q') << QString();
    QTest::newRow("question over it") << "question" << QString(65537, 'q') << "65537 bytes, at most 65536";
    // The limits count bytes: "é" takes two.
    QTest::newRow("question of two-byte letters") << "question" << QString(32769, QChar(0xe9)) << "65538 bytes";
    // An answer is tested as the second of three, so one over the limit is reported as answer b.
    QTest::newRow("answer at the limit") << "answers" << QString(8192, 'a') << QString();
    QTest::newRow("answer over it") << "answers" << QString(8193, 'a') << "answer b is too long";
    QTest::newRow("explanation at the limit") << "explanation" << QString(8192, 'e') << QString();
    QTest::newRow("explanation over it") << "explanation" << QString(8193, 'e') << "at most 8192";
}

void TestBankCompiler::textLimits()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    Workspace ws;
    // For "answers" the text becomes the second answer; for the other keys it replaces the field.
    const QJsonValue value = key == "answers" ? QJsonValue(QJsonArray{"one", text, "three"}) : QJsonValue(text);
    ws.writeSource(bank({question(1), question(2, QJsonObject{{key, value}})}));
    QTemporaryDir out;

    const std::vector<CompileProblem> problems =
        compileBank(ws.source(), ws.pictures(), out.filePath("veldra.DAT"), testSession());

    // Texts at the limit must compile and open again as a two-record table.
    if (problem.isEmpty()) {
        QVERIFY2(problems.empty(), qPrintable(describeAll(problems)));
        // What bankc lets through, the program opens.
        Table t;
        t.setSession(&testSession());
        t.setTableName(out.filePath("veldra.DAT"));
        t.open();
        QCOMPARE(t.recordCount(), 2);
        return;
    }
    // One over the limit gives exactly one problem, on question 2 and the changed field, and no
    // file is written.
    QCOMPARE(int(problems.size()), 1);
    QCOMPARE(problems[0].questionId, 2);
    QCOMPARE(problems[0].field, key);
    QVERIFY2(problems[0].message.contains(problem), qPrintable(problems[0].message));
    QCOMPARE(folderListing(out.path()), QStringList{});
}

// Each output names one of the run's inputs: the source, a link to it, a picture or the picture
// folder.
void TestBankCompiler::outputThatIsAnInputIsRefused_data()
{
    QTest::addColumn<QString>("output"); // relative to the workspace
    QTest::addColumn<QString>("word");
    QTest::newRow("the source") << "bank.json"
                                << "source file";
    // The link is followed, so writing through it would overwrite the source.
    QTest::newRow("the source through a link") << "link.json"
                                               << "source file";
    QTest::newRow("a picture") << "pictures/good.png"
                               << "picture";
    QTest::newRow("the picture folder") << "pictures"
                                        << "folder";
}

void TestBankCompiler::outputThatIsAnInputIsRefused()
{
    QFETCH(QString, output);
    QFETCH(QString, word);
    Workspace ws;
    ws.writeSource(bank({question(1, parse(R"({"exhibit1": "good.png"})"))}));
    // Outputs are given relative to the folder that holds the source.
    const QDir dir = QFileInfo(ws.source()).absoluteDir();
    QVERIFY(QFile::link(ws.source(), dir.filePath("link.json")));
    // Snapshots to prove the refused run changed nothing.
    const QByteArray source = readFile(ws.source());
    const QByteArray picture = readFile(ws.pictures() + "/good.png");

    // Through the program itself, as it is run by hand.
    QProcess bankc;
    // The check is made through bankc itself, with the output as a full path.
    bankc.start(VELDRA_BIN_DIR "/bankc", {ws.source(), ws.pictures(), dir.filePath(output)});
    QVERIFY(bankc.waitForFinished(-1));
    QCOMPARE(bankc.exitCode(), 1);
    const QString printed = QString::fromUtf8(bankc.readAllStandardError());
    // The message must say which input is hit and name the output as it was given.
    QVERIFY2(printed.contains(word) && printed.contains(dir.filePath(output)), qPrintable(printed));

    QCOMPARE(readFile(ws.source()), source);
    QCOMPARE(readFile(ws.pictures() + "/good.png"), picture);
    // No work file or lock is left in the picture folder.
    QCOMPARE(folderListing(ws.pictures()), (QStringList{"bad.png", "good.png"}));
}

void TestBankCompiler::exhibitsInsideThePictureFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("word"); // empty: compiled
    // Names may go into folders below the picture folder.
    QTest::newRow("in a folder below") << "below/good.png" << "";
    // A link whose target stays inside the folder is accepted.
    QTest::newRow("link inside") << "again.png" << "";
    // A link to a file outside the folder is refused.
    QTest::newRow("link out") << "out.png"
                              << "link";
    // "away" links to the parent folder, so away/outside.png leaves the picture folder through a
    // folder link.
    QTest::newRow("folder linked out") << "away/outside.png"
                                       << "link";
}

void TestBankCompiler::exhibitsInsideThePictureFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, word);
    Workspace ws;
    const QDir pictures(ws.pictures());
    // outside.png sits in the workspace root, beside the picture folder.
    QVERIFY(QFile::copy(pictures.filePath("good.png"), pictures.filePath("../outside.png")));
    QVERIFY(pictures.mkdir("below"));
    QVERIFY(QFile::copy(pictures.filePath("good.png"), pictures.filePath("below/good.png")));
    // Relative link targets are resolved from the link's own folder, so "good.png" is the picture
    // beside it.
    QVERIFY(QFile::link("good.png", pictures.filePath("again.png")));
    QVERIFY(QFile::link("../outside.png", pictures.filePath("out.png")));
    QVERIFY(QFile::link("..", pictures.filePath("away")));
    ws.writeSource(bank({question(1, QJsonObject{{"exhibit1", name}})}));
    QTemporaryDir out;

    const std::vector<CompileProblem> problems =
        compileBank(ws.source(), ws.pictures(), out.filePath("veldra.DAT"), testSession());
    if (word.isEmpty()) {
        QVERIFY2(problems.empty(), qPrintable(describeAll(problems)));
        return;
    }
    QCOMPARE(int(problems.size()), 1);
    QCOMPARE(problems[0].field, QString("exhibit1"));
    QVERIFY2(problems[0].message.contains(word) && problems[0].message.contains(name), qPrintable(problems[0].message));
    // A refused exhibit leaves no output.
    QVERIFY(!QFile::exists(out.filePath("veldra.DAT")));
}

void TestBankCompiler::workFoldersOfKilledRunsAreCleared()
{
    Workspace ws;
    ws.writeSource(bank({question(1)}));
    QTemporaryDir out;
    const QDir dir(out.path());

    // One run killed before it took its lock, one killed holding it, and one still running.
    QVERIFY(dir.mkpath(".veldra-bank-aB3xYz/inner"));
    // This folder has no lock file, only a partial bank and a subfolder, and it must still be
    // cleared.
    writeFile(out.filePath(".veldra-bank-aB3xYz/veldra.DAT"), "half a bank");
    QVERIFY(dir.mkdir(".veldra-bank-Killed"));
    QProcess killed;
    // The child is this same test binary, run with --hold-lock; main() sends it to holdLock().
    killed.start(QCoreApplication::applicationFilePath(),
                 {"--hold-lock", out.filePath(".veldra-bank-Killed/bankc.lock")});
    // Waits up to ten seconds for the child to report that it holds the lock.
    QVERIFY(killed.waitForReadyRead(10000));
    QCOMPARE(killed.readLine().trimmed(), QByteArray("locked"));
    killed.kill();
    QVERIFY(killed.waitForFinished());
    // Killing the child leaves its lock file behind, but nothing holds it any more.
    QVERIFY(QFile::exists(out.filePath(".veldra-bank-Killed/bankc.lock")));
    QVERIFY(dir.mkdir(".veldra-bank-Living"));
    QLockFile living(out.filePath(".veldra-bank-Living/bankc.lock"));
    // This process holds the lock of a live run, which must be left alone.
    QVERIFY(living.tryLock(0));
    // Not ours, though it looks alike.
    QVERIFY(dir.mkdir(".veldra-bank-notours"));

    const std::vector<CompileProblem> problems =
        compileBank(ws.source(), ws.pictures(), out.filePath("veldra.DAT"), testSession());
    QVERIFY2(problems.empty(), qPrintable(describeAll(problems)));
    // The folder without a lock and the one whose holder was killed are removed; the locked one
    // and the one that only looks alike are kept.
    QCOMPARE(folderListing(out.path()), (QStringList{".veldra-bank-Living", ".veldra-bank-notours", "veldra.DAT"}));
}

// The child for the test above: takes a lock as a run of bankc does, then waits to be killed.
int holdLock(const QString& path)
{
    // tryLock(0) does not wait: if another process holds the lock, the child exits with 1.
    QLockFile lock(path);
    if (!lock.tryLock(0))
        return 1;
    // Qt::endl flushes, so the parent's waitForReadyRead sees the line at once.
    QTextStream(stdout) << "locked" << Qt::endl;
    // Sleeps far longer than the parent needs; the parent kills it while it sleeps.
    QThread::sleep(60);
    return 0;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Checked before QTest::qExec, so a child run takes its lock and never runs the tests.
    if (args.size() == 3 && args[1] == "--hold-lock")
        return holdLock(args[2]);
    TestBankCompiler test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_bankcompiler.moc"
