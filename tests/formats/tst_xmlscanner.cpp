/*
 * Checks the XML scanner token by token, the element reader built on it, and the helpers that turn
 * encoded bytes into UTF-8 and UTF-8 into strings. Most cases are data rows. Each pairs a
 * document's bytes with the single line that trace makes of its tokens, so one comparison covers
 * every token, its text and any fault with its line. A fault shows as the tokens given before it
 * followed by its message, which pins down how much the scanner hands out before it stops. Other
 * cases drive the scanner by hand to check line numbers, and to check how an XmlElement read takes
 * over a scanner standing on a start tag.
 */
#include "formats/XmlElement.h"
#include "formats/XmlScanner.h"

#include <QStringEncoder>
#include <QtTest>

namespace {

// Every token the scanner gives for the document, as one line: "<a x='1'>", "[text]", "</a>", and a
// fault as "! line N: what".
QString trace(const QByteArray& document)
{
    XmlScanner scanner(document);
    QString out;
    // The loop leaves only on EndOfDocument or Invalid, so every row counts on the scanner
    // reaching one of the two.
    while (true) {
        switch (scanner.next()) {
        case XmlScanner::StartElement:
            out += "<" + QString::fromUtf8(scanner.name());
            // Attributes come out in the order the tag writes them, each value already decoded.
            // Each value is put in single quotes whatever quotes the document used, so z='it's' in
            // an expected line is how the row should read.
            for (const XmlScanner::Attribute& a : scanner.attributes())
                out += QString(" %1='%2'").arg(QString::fromUtf8(a.name), QString::fromUtf8(a.value));
            out += ">";
            break;
        case XmlScanner::EndElement:
            out += "</" + QString::fromUtf8(scanner.name()) + ">";
            break;
        case XmlScanner::Characters:
            out += "[" + QString::fromUtf8(scanner.text()) + "]";
            break;
        case XmlScanner::EndOfDocument:
            return out;
        case XmlScanner::Invalid:
            // The message ends the line, after whatever tokens came before it. lineNumber is where
            // the scanner stopped, as the fault rows below show.
            return out + QString("! line %1: %2").arg(scanner.lineNumber()).arg(scanner.errorString());
        }
    }
}

} // namespace

class TestXmlScanner : public QObject {
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void faults_data();
    void faults();
    void lineOfEachElement();
    void elementKeepsItsPiecesTogether();
    void elementTextBesideChildren_data();
    void elementTextBesideChildren();
    void encodings_data();
    void encodings();
    void utf8Strings_data();
    void utf8Strings();
};

void TestXmlScanner::tokens_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("expected");

    // All five entities XML defines decode inside one text token.
    QTest::newRow("entities") << QByteArray("<a>&lt;b&gt; &amp; &quot;q&quot; &apos;s</a>")
                              << "<a>[<b> & \"q\" 's]</a>";
    // &#65; gives A and &#x42; gives B. &#x1F600; gives a character past the BMP, a surrogate pair
    // in the QString. &#233; gives é, and the leading zeros of &#0000067; still give 67, which is
    // C.
    QTest::newRow("character references")
        << QByteArray("<a>&#65;&#x42;&#x1F600;&#233;&#0000067;</a>") << "<a>[AB\U0001F600\u00E9C]</a>";
    QTest::newRow("CDATA is taken as it is")
        << QByteArray("<a><![CDATA[<p>&amp; x</p>]]></a>") << "<a>[<p>&amp; x</p>]</a>";
    // The first section holds x]] and ends at the first ]]>, so the > after it belongs to the
    // second section. Each section is its own token: [x]]] and then [>y].
    QTest::newRow("CDATA split around ]]>") << QByteArray("<a><![CDATA[x]]]]><![CDATA[>y]]></a>") << "<a>[x]]][>y]</a>";
    // Text and CDATA are not joined, so the element gives three tokens.
    QTest::newRow("text around CDATA") << QByteArray("<a>one <![CDATA[two]]> three</a>")
                                       << "<a>[one ][two][ three]</a>";
    // The line ends between the prolog, the comment and the element give no token. A comment
    // inside text splits the text into two tokens, [x] and [z].
    QTest::newRow("comments and processing instructions are skipped")
        << QByteArray("<?xml version=\"1.0\"?>\n<!-- a <b> -->\n<a>x<!-- y -->z<?pi <c>?></a>") << "<a>[x][z]</a>";
    QTest::newRow("attributes in either quote") << QByteArray("<a x=\"1\" y='2' z = \"it's\" w='say \"hi\"'></a>")
                                                << "<a x='1' y='2' z='it's' w='say \"hi\"'></a>";
    // In a value, &#10; stays a line end, while a literal tab and the \r\n pair each become one
    // space. &lt; and &gt; decode as in text.
    QTest::newRow("attribute white space and entities")
        << QByteArray("<a x=\"a&#10;b\tc\r\nd &amp; &lt;e&gt;\"/>") << "<a x='a\nb c d & <e>'></a>";
    // Values beyond ASCII come through as UTF-8 whether or not they also hold references. Here the
    // € sits before an &amp; and a tab that becomes a space.
    QTest::newRow("attributes beyond ASCII beside ones decoded")
        << QByteArray("<a x='caf\xC3\xA9' y='\xE2\x82\xAC&amp;\t1' z='plain'/>")
        << "<a x='caf\u00E9' y='\u20AC& 1' z='plain'></a>";
    // Both \r\n and a lone \r become \n, in text and in CDATA alike.
    QTest::newRow("line ends become \\n")
        << QByteArray("<a>x\r\ny\rz<![CDATA[1\r\n2]]></a>") << "<a>[x\ny\nz][1\n2]</a>";
    // A self-closing tag gives a start token and an end token, just as <b></b> would, with or
    // without attributes.
    QTest::newRow("empty elements") << QByteArray("<a><b/><c x='1' /></a>") << "<a><b></b><c x='1'></c></a>";
    QTest::newRow("names with digits, dots, dashes, colons and letters beyond ASCII")
        << QByteArray("<q:a-1.b_c><\xC3\xA9l\xC3\xA9ment/></q:a-1.b_c>")
        << "<q:a-1.b_c><\u00E9l\u00E9ment></\u00E9l\u00E9ment></q:a-1.b_c>";
    // The mark before the first tag is skipped, not taken as text before the element.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF<a>x</a>") << "<a>[x]</a>";
    // Once the document element closes, EndOfDocument comes without the scanner looking further.
    // Even the unclosed <junk raises no fault.
    QTest::newRow("nothing is read past the document's element") << QByteArray("<a/>trailing <junk") << "<a></a>";
    QTest::newRow("white space in end tags") << QByteArray("<a>x</a >") << "<a>[x]</a>";
}

void TestXmlScanner::tokens()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, expected);
    QCOMPARE(trace(document), expected);
}

void TestXmlScanner::faults_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("expected");

    QTest::newRow("mismatched end tag") << QByteArray("<a>\n<b>\n</a>")
                                        << "<a>[\n]<b>[\n]! line 3: </a> where </b> was expected";
    QTest::newRow("end tag with nothing open") << QByteArray("</a>") << "! line 1: </a> closes no element";
    QTest::newRow("end tag not closed") << QByteArray("<a></a")
                                        << "<a>! line 1: the end tag </a is not closed by \">\"";
    QTest::newRow("entity XML does not define")
        << QByteArray("<a>\n&nbsp;</a>") << "<a>! line 2: the entity &nbsp; is not one XML defines";
    // Zero, a surrogate, anything past U+10FFFF and digits followed by a letter all fail with this
    // same message.
    QTest::newRow("reference to no character")
        << QByteArray("<a>&#0;</a>") << "<a>! line 1: &#0; names no character XML allows";
    QTest::newRow("reference to a surrogate")
        << QByteArray("<a>&#xD800;</a>") << "<a>! line 1: &#xD800; names no character XML allows";
    QTest::newRow("reference beyond Unicode")
        << QByteArray("<a>&#x110000;</a>") << "<a>! line 1: &#x110000; names no character XML allows";
    QTest::newRow("reference that is no number")
        << QByteArray("<a>&#12a;</a>") << "<a>! line 1: &#12a; names no character XML allows";
    // No [fish ] token comes first: a fault found inside a text run drops the whole run. In the
    // lone < row after it, the text before the < is given as [a ] before the fault.
    QTest::newRow("lone ampersand") << QByteArray("<a>fish & chips</a>")
                                    << "<a>! line 1: a \"&\" that starts no entity (text writes it as &amp;)";
    QTest::newRow("lone <") << QByteArray("<a>a < b</a>")
                            << "<a>[a ]! line 1: a \"<\" that opens no tag (text writes it as &lt;)";
    QTest::newRow("DOCTYPE refused")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"boom\">]>\n<a>&e;</a>")
        << "! line 2: a DOCTYPE, which this program does not read (the entities it may declare are not expanded)";
    QTest::newRow("comment not closed") << QByteArray("<a>\n<!-- x</a>") << "<a>[\n]! line 2: a comment is not closed";
    QTest::newRow("CDATA not closed") << QByteArray("<a><![CDATA[x</a>")
                                      << "<a>! line 1: a CDATA section is not closed";
    QTest::newRow("processing instruction not closed")
        << QByteArray("<?xml version='1.0'") << "! line 1: a processing instruction is not closed";
    QTest::newRow("attribute twice") << QByteArray("<a x='1' x='2'/>")
                                     << "! line 1: the attribute x appears twice in <a>";
    QTest::newRow("attribute without quotes")
        << QByteArray("<a x=1/>") << "! line 1: the value of the attribute x of <a> is not in quotes";
    QTest::newRow("attribute without value") << QByteArray("<a x/>") << "! line 1: the attribute x of <a> has no value";
    QTest::newRow("< in an attribute") << QByteArray("<a\nx='<'/>")
                                       << "! line 2: a \"<\" in the value of the attribute x of <a>";
    QTest::newRow("< after an entity and a line end in an attribute")
        << QByteArray("<a x='&#10;' y='b &amp;\n<'/>") << "! line 2: a \"<\" in the value of the attribute y of <a>";
    QTest::newRow("entity in an attribute")
        << QByteArray("<a x='&bogus;'/>") << "! line 1: the entity &bogus; is not one XML defines";
    // The message quotes the rest of the tag from the point where white space between attributes
    // was missing.
    QTest::newRow("attributes not apart")
        << QByteArray("<a x='1'y='2'/>")
        << "! line 1: the tag <a> holds \"y='2'/>\" where an attribute or its end belongs";
    QTest::newRow("tag not closed") << QByteArray("<a>\n<b x='1'") << "<a>[\n]! line 2: the tag <b is not closed";
    QTest::newRow("file ends inside an element")
        << QByteArray("<a>\n<b>x") << "<a>[\n]<b>[x]! line 2: the file ends inside <b>";
    QTest::newRow("no element") << QByteArray(" \n") << "! line 2: the file holds no element";
    QTest::newRow("text before the element")
        << QByteArray("\nhello <a/>") << "! line 2: text outside the document's element";
    // Sixty-five nested start tags: the first 64 are given and the 65th is refused, so 64 is the
    // deepest nesting allowed.
    QTest::newRow("nested too deep") << QByteArray("<a>").repeated(65)
                                     << QString("<a>").repeated(64) + "! line 1: elements are nested more than 64 deep";
    QTest::newRow("unknown declaration") << QByteArray("<a><!ELEMENT a></a>")
                                         << "<a>! line 1: \"<!\" opens no comment or CDATA section";
}

void TestXmlScanner::faults()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, expected);
    QCOMPARE(trace(document), expected);
}

void TestXmlScanner::lineOfEachElement()
{
    // Each element should get the line of its own <. That puts <b> on 3, <c/> on 4 after the line
    // end inside b's text, and <d on 7 even though its /> is on 8. The two lines of the comment
    // are counted in between.
    const QByteArray document = "<?xml version=\"1.0\"?>\n<a>\n  <b>x\ny</b><c/>\n<!-- \n -->\n<d\n/></a>";
    XmlScanner scanner(document);
    QStringList lines;
    for (XmlScanner::Token t = scanner.next(); t != XmlScanner::EndOfDocument; t = scanner.next()) {
        QVERIFY(t != XmlScanner::Invalid);
        if (t == XmlScanner::StartElement)
            lines << QString("%1:%2").arg(QString::fromUtf8(scanner.name())).arg(scanner.lineNumber());
    }
    QCOMPARE(lines, QStringList({"a:2", "b:3", "c:4", "d:7"}));
}

void TestXmlScanner::elementKeepsItsPiecesTogether()
{
    const QByteArray document = "<quiz><q type='one' n='&amp;1'><t>a &amp; <![CDATA[<b>]]><x>in x</x> tail</t>"
                                "<t>second</t><u><v>deep</v></u></q><q type='two'><t>other</t></q></quiz>";
    XmlScanner scanner(document);
    // The scanner must stand on the start tag of the element to be read, so quiz and then the
    // first q are taken by hand. read then consumes q up to and including its end tag.
    QCOMPARE(scanner.next(), XmlScanner::StartElement);
    QCOMPARE(scanner.next(), XmlScanner::StartElement);
    XmlElement element;
    QVERIFY(element.read(scanner));
    const XmlElement::Node& q = element.root();
    QCOMPARE(q.name(), QByteArrayView("q"));
    QCOMPARE(q.attribute("type"), QByteArrayView("one"));
    // Attribute values reach the element already decoded.
    QCOMPARE(q.attribute("n"), QByteArrayView("&1"));
    QCOMPARE(q.attribute("missing"), QByteArrayView());
    // An element's text joins its own text and CDATA pieces: a &, <b> and tail. The text of its
    // child x stays apart, reached as t/x.
    QCOMPARE(q.textAt("t"), QByteArrayView("a & <b> tail"));
    QCOMPARE(q.textAt("t/x"), QByteArrayView("in x"));
    QCOMPARE(q.textAt("u/v"), QByteArrayView("deep"));
    // A path naming no element gives an empty view, as a missing attribute does.
    QCOMPARE(q.textAt("u/w"), QByteArrayView());
    QCOMPARE(q.childrenNamed("t").size(), size_t(2));
    // childrenNamed keeps document order, so index 1 is the second t.
    QCOMPARE(q.childrenNamed("t")[1]->text(), QByteArrayView("second"));
    QCOMPARE(element.line(), 1);

    // After the read, the next token is the second q's start. The same XmlElement reads it, and
    // its root then holds that q alone.
    QCOMPARE(scanner.next(), XmlScanner::StartElement);
    QVERIFY(element.read(scanner));
    QCOMPARE(element.root().attribute("type"), QByteArrayView("two"));
    QCOMPARE(element.root().textAt("t"), QByteArrayView("other"));
    // This end token is </quiz>, so the read left nothing of either q behind.
    QCOMPARE(scanner.next(), XmlScanner::EndElement);
    QCOMPARE(scanner.next(), XmlScanner::EndOfDocument);
}

void TestXmlScanner::elementTextBesideChildren_data()
{
    QTest::addColumn<QByteArray>("inside");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray spaces(40, ' ');
    // Before the first child, text is kept as it stands, layout included.
    QTest::newRow("layout before the first child") << QByteArray("\n  <b>x</b>\n  <c/>\n") << QByteArray("\n  ");
    QTest::newRow("text after a child") << QByteArray("<b/> tail ") << QByteArray(" tail ");
    // x before the first child and y after the last are kept. The two spaces between b and c are
    // white space alone and are dropped.
    QTest::newRow("text on both sides") << QByteArray("x<b/>  <c/>y") << QByteArray("xy");
    QTest::newRow("tabs and line ends") << QByteArray("<b/>\r\n\t \r\n<c/>\t") << QByteArray();
    QTest::newRow("long layout") << "<b/>" + spaces + "<c/>" + spaces << QByteArray();
    // References that decode to white space count as white space, and so does CDATA holding only a
    // space and a tab, in the next row.
    QTest::newRow("references to spaces") << QByteArray("<b/>&#32;&#10;\n") << QByteArray();
    QTest::newRow("blank CDATA") << QByteArray("<b/><![CDATA[ \t]]>") << QByteArray();
    QTest::newRow("a space and an entity") << QByteArray("<b/>  &amp; ") << QByteArray("  & ");
    // Runs of fifteen, sixteen and forty spaces before a word each stay whole in the text, the
    // spaces together with the word.
    QTest::newRow("a word after fifteen spaces") << "<b/>" + spaces.first(15) + "y" << spaces.first(15) + "y";
    QTest::newRow("a word after sixteen spaces") << "<b/>" + spaces.first(16) + "y" << spaces.first(16) + "y";
    QTest::newRow("a word after many spaces") << "<b/>" + spaces + "y<c/>" << spaces + "y";
    // The comment splits the text into a single space, which is dropped, and " z", which is kept.
    QTest::newRow("a space in a comment's place") << QByteArray("<b/> <!-- c --> z") << QByteArray(" z");
}

// Whatever of an element's text the scanner passes over as layout, the element reads as before:
// the text before its first child, and after it only what is more than white space.
void TestXmlScanner::elementTextBesideChildren()
{
    QFETCH(QByteArray, inside);
    QFETCH(QByteArray, expected);
    // Each row runs twice, the second time with forty spaces after </quiz>, so what lies beyond
    // the read element differs in length. Either way the next token is the one space between </r>
    // and </quiz>.
    for (const QByteArray& tail : {QByteArray(" </quiz>"), QByteArray(" </quiz>" + QByteArray(40, ' '))}) {
        const QByteArray document = "<quiz><r><a>" + inside + "</a></r>" + tail;
        XmlScanner scanner(document);
        QCOMPARE(scanner.next(), XmlScanner::StartElement);
        QCOMPARE(scanner.next(), XmlScanner::StartElement);
        XmlElement element;
        QVERIFY(element.read(scanner));
        QCOMPARE(element.root().textAt("a"), QByteArrayView(expected));
        // The white space after the element is a token again.
        QCOMPARE(scanner.next(), XmlScanner::Characters);
        QCOMPARE(scanner.text(), QByteArrayView(" "));
    }
}

void TestXmlScanner::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    // %1 is filled in by each row with the encoding the declaration names.
    const QString document = "<?xml version=\"1.0\" encoding=\"%1\"?><a>caf\u00E9 \u20AC</a>";
    QTest::newRow("UTF-8") << document.arg("UTF-8").toUtf8() << "<a>[caf\u00E9 \u20AC]</a>";
    QTest::newRow("no declaration") << QString("<a>caf\u00E9</a>").toUtf8() << "<a>[caf\u00E9]</a>";
    // Little-endian UTF-16 with its byte-order mark written first.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("UTF-16 with its mark") << QByteArray(utf16(document.arg("UTF-16"))) << "<a>[caf\u00E9 \u20AC]</a>";
    // Big-endian UTF-16 with no mark at all is still expected to be read.
    QStringEncoder utf16be(QStringEncoder::Utf16BE);
    QTest::newRow("UTF-16 without a mark")
        << QByteArray(utf16be(document.arg("UTF-16"))) << "<a>[caf\u00E9 \u20AC]</a>";
    QTest::newRow("Latin-1 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>")
                                      << "<a>[caf\u00E9]</a>";
    // In windows-1252, unlike Latin-1, the byte 0x80 is the euro sign, and the expected text
    // checks for it.
    QTest::newRow("Windows-1252 declared")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>caf\xE9 \x80</a>")
        << "<a>[caf\u00E9 \u20AC]</a>";
    // An unknown encoding gives no bytes, so this row's expected value is the problem text instead
    // of a trace.
    QTest::newRow("an encoding no one knows") << QByteArray("<?xml version='1.0' encoding='no-such-code'?><a/>")
                                              << "the encoding \"no-such-code\" is not one this program reads";
}

void TestXmlScanner::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QString problem;
    const std::optional<QByteArray> utf8 = xmlAsUtf8(bytes, &problem);
    // A row's expected string is a trace when the conversion succeeds and the problem message when
    // it fails.
    QCOMPARE(utf8 ? trace(*utf8) : problem, expected);
}

void TestXmlScanner::utf8Strings_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<std::optional<QString>>("expected");
    const QByteArray ascii = "a text of plain ASCII, longer than a few words, as most are";
    QTest::newRow("accented") << QByteArray("caf\xC3\xA9") << std::optional<QString>("caf\u00E9");
    QTest::newRow("empty") << QByteArray("") << std::optional<QString>("");
    QTest::newRow("ASCII") << ascii << std::optional<QString>(QString::fromLatin1(ascii));
    // An accent after a long ASCII run, here and in the Latin-1 row below, checks that bytes past
    // a long ASCII start are still decoded and checked.
    QTest::newRow("accent after ASCII") << ascii + "\xC3\xA9"
                                        << std::optional<QString>(QString::fromLatin1(ascii) + u'\u00E9');
    QTest::newRow("Latin-1") << QByteArray("caf\xE9") << std::optional<QString>();
    QTest::newRow("Latin-1 after ASCII") << ascii + "\xE9" << std::optional<QString>();
    // Each of these is malformed UTF-8: a sequence cut off at the end, an overlong form, an
    // encoded surrogate, and a code point past U+10FFFF. Each gives no string at all rather than
    // one with replacements.
    QTest::newRow("cut") << QByteArray("cut \xE2\x82") << std::optional<QString>();
    QTest::newRow("overlong") << QByteArray("overlong \xC0\xAF") << std::optional<QString>();
    QTest::newRow("surrogate") << QByteArray("a surrogate \xED\xA0\x80") << std::optional<QString>();
    QTest::newRow("past U+10FFFF") << QByteArray("past U+10FFFF \xF4\x90\x80\x80") << std::optional<QString>();
    // A four-byte sequence becomes a surrogate pair in the QString.
    QTest::newRow("outside the BMP") << QByteArray("\xF0\x9F\x98\x80")
                                     << std::optional<QString>(QString::fromUtf16(u"\U0001F600"));
    // A byte order mark opening a text is no character of it.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "a") << std::optional<QString>("a");
    // Control characters are valid UTF-8 and are kept as they are.
    QTest::newRow("control characters") << QByteArray("a\tb\x01\x7F") << std::optional<QString>("a\tb\x01\x7F");
}

void TestXmlScanner::utf8Strings()
{
    QFETCH(QByteArray, utf8);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(utf8String(utf8), expected);
}

QTEST_GUILESS_MAIN(TestXmlScanner)
#include "tst_xmlscanner.moc"
