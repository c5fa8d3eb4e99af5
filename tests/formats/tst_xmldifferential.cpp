#include "formats/QuestionWriters.h"
#include "formats/XmlScanner.h"
#include "formats/ZipArchive.h"

#include <QRandomGenerator>
#include <QXmlStreamReader>
#include <QtTest>

// Our XML scanner against Qt's reader, token by token: where both take a document whole, they must
// read the same elements, attributes and text from it. Comments and processing instructions are
// skipped by ours and left out of Qt's; adjacent text (a CDATA section beside a run of text) is
// joined on both sides, and text outside the document's element is left out.

namespace {

// "<name a=1 b=2>", "</name>" or the text, one entry per token.
using Tokens = QStringList;

struct Reading {
    bool accepted = false;
    Tokens tokens;
    QString error;
};

void addText(Tokens& tokens, const QString& text, int depth)
{
    if (depth == 0 || text.isEmpty())
        return;
    if (!tokens.isEmpty() && tokens.last().startsWith('"'))
        tokens.last().insert(tokens.last().size() - 1, text);
    else
        tokens << '"' + text + '"';
}

QString startTag(const QString& name, QStringList attributes)
{
    // Attribute order is the document's on both sides; sorted all the same, as XML gives it no meaning.
    attributes.sort();
    return '<' + name + (attributes.isEmpty() ? QString() : ' ' + attributes.join(' ')) + '>';
}

Reading readByScanner(const QByteArray& utf8)
{
    Reading r;
    XmlScanner scanner(utf8);
    int depth = 0;
    for (;;) {
        switch (scanner.next()) {
        case XmlScanner::StartElement: {
            QStringList attributes;
            for (const XmlScanner::Attribute& a : scanner.attributes())
                attributes << QString::fromUtf8(a.name) + "=[" + QString::fromUtf8(a.value) + ']';
            r.tokens << startTag(QString::fromUtf8(scanner.name()), attributes);
            ++depth;
            break;
        }
        case XmlScanner::EndElement:
            r.tokens << "</" + QString::fromUtf8(scanner.name()) + '>';
            --depth;
            break;
        case XmlScanner::Characters:
            addText(r.tokens, QString::fromUtf8(scanner.text()), depth);
            break;
        case XmlScanner::EndOfDocument:
            r.accepted = true;
            return r;
        case XmlScanner::Invalid:
            r.error = scanner.errorString();
            return r;
        }
    }
}

Reading readByQt(const QByteArray& utf8)
{
    Reading r;
    QXmlStreamReader reader(utf8);
    // Ours reads prefixed names as names, as the formats we read need no more.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QStringList attributes;
            for (const QXmlStreamAttribute& a : reader.attributes())
                attributes << a.qualifiedName().toString() + "=[" + a.value().toString() + ']';
            r.tokens << startTag(reader.qualifiedName().toString(), attributes);
            ++depth;
            break;
        }
        case QXmlStreamReader::EndElement:
            r.tokens << "</" + reader.qualifiedName().toString() + '>';
            --depth;
            break;
        case QXmlStreamReader::Characters:
            addText(r.tokens, reader.text().toString(), depth);
            break;
        default:
            break;
        }
    }
    r.accepted = !reader.hasError();
    r.error = reader.errorString();
    return r;
}

// A well-formed document of random elements, attributes and text, with every kind of markup the
// scanner reads: entities, character references, CDATA, comments, processing instructions, both
// quotes, white space and line ends of both kinds.
class DocumentMaker {
public:
    explicit DocumentMaker(quint32 seed) : random_(seed) {}

    QByteArray document()
    {
        QByteArray out;
        if (chance(2))
            out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        out += lineEnd();
        if (chance(3))
            out += "<!-- before -->\n";
        element(out, 0);
        if (chance(3))
            out += "\n<!-- after -->";
        out += lineEnd();
        return out;
    }

private:
    bool chance(int oneIn) { return random_.bounded(oneIn) == 0; }
    QByteArray pick(const std::initializer_list<const char*>& from)
    {
        return QByteArray(*(from.begin() + random_.bounded(int(from.size()))));
    }
    QByteArray lineEnd() { return pick({"", "\n", "\r\n", "  ", "\t"}); }
    QByteArray name() { return pick({"question", "a", "text", "ns:item", "x_1", "long-name.v2", "Ä", "データ"}); }

    QByteArray text()
    {
        QByteArray out;
        const int parts = random_.bounded(1, 5);
        for (int i = 0; i < parts; ++i)
            out += pick({"plain words", " ", "&amp;", "&lt;b&gt;", "&quot;", "&apos;", "&#65;", "&#x263A;", "&#128512;",
                         "line\r\nend", "cr\rlone", "tab\there", "ü and 中文", "]]", "&gt;", "'\""});
        return out;
    }

    QByteArray attributes()
    {
        QByteArray out;
        const int count = random_.bounded(0, 4);
        for (int i = 0; i < count; ++i) {
            QByteArray value = text().replace('<', "&lt;");
            const bool single = chance(2);
            value.replace(single ? "'" : "\"", single ? "&apos;" : "&quot;");
            out += ' ' + pick({"id", "format", "x:lang", "fraction"}) + QByteArray::number(i) + pick({"=", " = "}) +
                   (single ? '\'' + value + '\'' : '"' + value + '"');
        }
        return out;
    }

    void element(QByteArray& out, int depth)
    {
        const QByteArray tag = name();
        out += '<' + tag + attributes() + pick({"", " ", "\n"});
        if (chance(4) || depth > 6) {
            out += "/>";
            return;
        }
        out += '>';
        const int children = random_.bounded(0, 5);
        for (int i = 0; i < children; ++i) {
            switch (random_.bounded(6)) {
            case 0:
            case 1:
                element(out, depth + 1);
                break;
            case 2:
                out += "<![CDATA[" + pick({"<b>bold</b>", "a & b", "", "]]", "line\r\nend"}) + "]]>";
                break;
            case 3:
                out += pick({"<!-- note -->", "<?pi some data?>", "<!---->"});
                break;
            default:
                out += text();
            }
        }
        out += "</" + tag + pick({">", " >"});
    }

    QRandomGenerator random_;
};

// What the program itself writes and reads: Moodle XML, and the XML files of a QTI package.
std::vector<QByteArray> writtenDocuments()
{
    std::vector<ImportedQuestion> questions(3);
    for (int i = 0; i < 3; ++i) {
        ImportedQuestion& q = questions[size_t(i)];
        q.text = QString("Question %1 with <b>markup</b> & \"quotes\"\r\nand a second line").arg(i);
        q.answers = QStringList{"one & two", "<three>", "ü four"};
        q.keys[0] = true;
        q.keys[2] = i == 1;
        q.multiple = i == 1;
        q.explanation = "Because ]]> is not the end";
        q.category = QStringList{"Planning", QString("Part %1").arg(i)};
    }
    std::vector<QByteArray> documents{writeMoodleXml(questions).bytes};
    const ZipArchive package(writeQti(questions).bytes);
    QString problem;
    for (const ZipEntry& e : package.entries())
        if (e.name.endsWith(".xml"))
            documents.push_back(package.read(e.name, &problem).value_or(QByteArray()));
    return documents;
}

} // namespace

class TestXmlDifferential : public QObject {
    Q_OBJECT

private slots:
    void writtenDocumentsReadAlike();
    void documentsReadAlike_data();
    void documentsReadAlike();
    void generatedDocumentsReadAlike();
    void changedDocumentsReadAlikeWhereBothTakeThem();
};

void TestXmlDifferential::writtenDocumentsReadAlike()
{
    const std::vector<QByteArray> documents = writtenDocuments();
    QVERIFY(documents.size() >= 4); // the Moodle file, the manifest, the test and the items
    for (const QByteArray& xml : documents) {
        const Reading ours = readByScanner(xml);
        const Reading qt = readByQt(xml);
        QVERIFY2(ours.accepted, qPrintable(ours.error));
        QVERIFY2(qt.accepted, qPrintable(qt.error));
        QCOMPARE(ours.tokens, qt.tokens);
    }
}

void TestXmlDifferential::documentsReadAlike_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF<a>x</a>");
    QTest::newRow("empty element") << QByteArray("<a><b/><c x='1'/></a>");
    QTest::newRow("entities in attributes") << QByteArray("<a v=\"&lt;&amp;&gt;&#x41;&#66;\" w='&quot;'/>");
    QTest::newRow("white space in attributes") << QByteArray("<a v=\"one\ttwo\nthree\r\nfour\"/>");
    QTest::newRow("CDATA beside text") << QByteArray("<a>before<![CDATA[<in> & ]]>after</a>");
    QTest::newRow("line ends") << QByteArray("<a>one\r\ntwo\rthree\nfour</a>");
    QTest::newRow("comment and instruction inside") << QByteArray("<a>x<!-- c -->y<?p d?>z</a>");
    QTest::newRow("deep") << QByteArray("<a>") + QByteArray("<b>").repeated(40) + "t" +
                                 QByteArray("</b>").repeated(40) + "</a>";
    QTest::newRow("supplementary character") << QByteArray("<a>&#x1F600; \xF0\x9F\x98\x80</a>");
    QTest::newRow("names with dots and dashes") << QByteArray("<a.b-c d.e-f='1'><x:y/></a.b-c>");
    QTest::newRow("text of only white space") << QByteArray("<a>\n  <b> </b>\n</a>");
}

void TestXmlDifferential::documentsReadAlike()
{
    QFETCH(QByteArray, xml);
    const Reading ours = readByScanner(xml);
    const Reading qt = readByQt(xml);
    QVERIFY2(ours.accepted, qPrintable(ours.error));
    QVERIFY2(qt.accepted, qPrintable(qt.error));
    QCOMPARE(ours.tokens, qt.tokens);
}

void TestXmlDifferential::generatedDocumentsReadAlike()
{
    // Every generated document is well formed: both must take it, and read it alike.
    for (quint32 seed = 1; seed <= 2000; ++seed) {
        const QByteArray xml = DocumentMaker(seed).document();
        const Reading ours = readByScanner(xml);
        const Reading qt = readByQt(xml);
        QVERIFY2(ours.accepted,
                 qPrintable(QString("seed %1: %2\n%3").arg(seed).arg(ours.error, QString::fromUtf8(xml))));
        QVERIFY2(qt.accepted, qPrintable(QString("seed %1: %2\n%3").arg(seed).arg(qt.error, QString::fromUtf8(xml))));
        if (ours.tokens != qt.tokens)
            QFAIL(qPrintable(QString("seed %1\n%2\nours: %3\nQt:   %4")
                                 .arg(seed)
                                 .arg(QString::fromUtf8(xml), ours.tokens.join(' '), qt.tokens.join(' '))));
    }
}

void TestXmlDifferential::changedDocumentsReadAlikeWhereBothTakeThem()
{
    // A byte dropped, doubled or changed: many such documents are refused by one reader or both;
    // where both take one whole, they must still agree on what it holds.
    QRandomGenerator random(7);
    int bothTook = 0;
    for (quint32 seed = 1; seed <= 3000; ++seed) {
        QByteArray xml = DocumentMaker(seed).document();
        const int at = random.bounded(int(xml.size()));
        switch (random.bounded(3)) {
        case 0:
            xml.remove(at, 1);
            break;
        case 1:
            xml.insert(at, xml.at(at));
            break;
        default:
            xml[at] = "<>&;'\"/=! ]x"[random.bounded(12)];
        }
        const Reading ours = readByScanner(xml);
        const Reading qt = readByQt(xml);
        if (!ours.accepted || !qt.accepted)
            continue;
        ++bothTook;
        if (ours.tokens != qt.tokens)
            QFAIL(qPrintable(QString("seed %1\n%2\nours: %3\nQt:   %4")
                                 .arg(seed)
                                 .arg(QString::fromUtf8(xml), ours.tokens.join(' '), qt.tokens.join(' '))));
    }
    // Most changes leave a document both take (a changed letter of a text): the comparison is not empty.
    QVERIFY2(bothTook > 500, qPrintable(QString::number(bothTook)));
}

QTEST_GUILESS_MAIN(TestXmlDifferential)
#include "tst_xmldifferential.moc"
