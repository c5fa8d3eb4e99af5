/*
 * Tests for converting HTML to plain text and back, for reading category paths, and for detecting
 * a file's format. Each slot named X_data fills rows of columns, and QtTest runs the slot X once
 * per row, which reads the columns with QFETCH and compares the result. htmlToPlain returns a
 * PlainText whose text, imageSources and unshown fields are checked separately. detectFormat takes
 * raw bytes and writes a reason through its pointer when it finds no format. No state is shared
 * between slots.
 */
#include "formats/CategoryPath.h"
#include "formats/HtmlText.h"
#include "formats/QuestionFormat.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

// QtTest runs the private slots in the order they are declared here. A slot whose name ends in
// _data only supplies rows to the slot of the same name without that suffix.
class TestHtmlText : public QObject {
    Q_OBJECT

private slots:
    void toPlain_data();
    void toPlain();
    void mediaNotShown_data();
    void mediaNotShown();
    void plainComesBack_data();
    void plainComesBack();
    void categoryPaths_data();
    void categoryPaths();
    void notQuestionFiles_data();
    void notQuestionFiles();
    // Has no data function: it builds its single input inside the slot.
    void giftAnswersAfterTheFirstMegabyte();
};

// Each row pairs an HTML fragment with the exact plain text expected from it.
void TestHtmlText::toPlain_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");

    QTest::newRow("paragraphs") << "<p>One</p><p>Two</p>"
                                << "One\nTwo";
    QTest::newRow("br") << "One<br>Two<br/>Three<BR />Four"
                        << "One\nTwo\nThree\nFour";
    // Two breaks in a row leave an empty line.
    QTest::newRow("two br leave a blank line") << "One<br><br>Two"
                                               << "One\n\nTwo";
    // A break that ends a paragraph adds nothing beyond the paragraph's own line end:
    // "<p>One<br></p><p>Two</p>" gives one newline, not two.
    QTest::newRow("br closing a paragraph") << "<p>One<br></p><p>Two</p>"
                                            << "One\nTwo";
    // Runs of spaces, tabs and newlines become one space, and the ends are trimmed.
    QTest::newRow("white space collapses") << "  a \n\t b   c  "
                                           << "a b c";
    QTest::newRow("plain text as it is") << "What is a \u00E9t\u00E9 route?"
                                         << "What is a \u00E9t\u00E9 route?";
    QTest::newRow("spaces at the ends") << " a b "
                                        << "a b";
    QTest::newRow("two spaces in plain text") << "a  b"
                                              << "a b";
    // Spaces next to a break are dropped, so no line starts or ends with a space.
    QTest::newRow("spaces around a break") << "a <br> b and c \n<br/>\n d"
                                           << "a\nb and c\nd";
    QTest::newRow("words across tags and entities") << "<p>one <b>two</b>  three&amp;four &lt;five&gt; </p>"
                                                    << "one two three&four <five>";
    QTest::newRow("inline tags dropped") << "<b>bold</b> <span style=\"x\">and</span> <a href='u'>link</a>"
                                         << "bold and link";
    // Named, decimal and hex entities are decoded. &nbsp; becomes U+00A0, not an ordinary space,
    // so it is not collapsed into the space before it.
    QTest::newRow("entities") << "&lt;b&gt; &amp; &quot;q&quot; &#39;s&#x27; &nbsp;&hellip; &euro;"
                              << "<b> & \"q\" 's' \u00A0\u2026 \u20AC";
    // An entity name that is not recognised, and a bare &, pass through unchanged.
    QTest::newRow("unknown entity stays") << "&bogus; & alone"
                                          << "&bogus; & alone";
    // A < that does not open a tag stays as text, even directly before a letter, as in c<d.
    QTest::newRow("lone <") << "a < b and c<d"
                            << "a < b and c<d";
    // The content of comments, scripts and styles is removed with no space put in its place, so
    // a<!-- hidden -->b joins to ab.
    QTest::newRow("comments and scripts") << "a<!-- hidden -->b<script>alert(1)</script>c<style>p{}</style>d"
                                          << "abcd";
    QTest::newRow("lists") << "<ul><li>one</li><li>two</li></ul>"
                           << "one\ntwo";
    QTest::newRow("pre keeps its spaces") << "<pre>a  b\nc</pre>"
                                          << "a  b\nc";
    // Cells of a row are joined by one space, and rows are separated by a newline.
    QTest::newRow("table cells") << "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>"
                                 << "a b\nc";
    // &#128512; is above U+FFFF, so it must decode to a full surrogate pair in the QString.
    QTest::newRow("emoji and right-to-left") << "<p>\u05E9\u05DC\u05D5\u05DD &#128512;</p>"
                                             << "\u05E9\u05DC\u05D5\u05DD \U0001F600";
    // Texts are looked at eight characters at a time: what matters is found wherever it falls.
    QTest::newRow("two spaces across eight") << "abcdefg  hijklmnop"
                                             << "abcdefg hijklmnop";
    // Fourteen letters come before the tag, so the tag starts inside the second group of eight.
    QTest::newRow("markup past the first eight") << "abcdefghijk<b>lm</b>nop"
                                                 << "abcdefghijklmnop";
    // The & sits at index 7, the last place of the first group of eight, since a to g fill indices
    // 0 to 6.
    QTest::newRow("an entity at the eighth") << "abcdefg&amp;hijklmnop"
                                             << "abcdefg&hijklmnop";
    // Two full groups cover indices 0 to 15 and q is at 16, so the tab at 17 lies in the leftover
    // tail.
    QTest::newRow("a tab after the last eight") << "abcdefghijklmnopq\tr"
                                                << "abcdefghijklmnopq r";
    // Sixteen characters in all: the space at index 15 closes the second group and must still be
    // trimmed.
    QTest::newRow("a space ending the last eight") << "abcdefghijklmno "
                                                   << "abcdefghijklmno";
    // Fullwidth < and &, U+8000 and U+FFFD must not be taken for markup. U+3000 is kept as it is
    // rather than collapsed like an ASCII space.
    QTest::newRow("characters above U+8000 are text") << "\uFF1C\uFF06\u8000\uFFFD abc\u3000def ghijk"
                                                      << "\uFF1C\uFF06\u8000\uFFFD abc\u3000def ghijk";
}

void TestHtmlText::toPlain()
{
    QFETCH(QString, html);
    QFETCH(QString, plain);
    // Only the text field is compared here; pictures and unshown media are checked in
    // mediaNotShown.
    QCOMPARE(htmlToPlain(html).text, plain);
}

// Media that cannot be shown are left out of the text and listed in unshown, with their source in
// parentheses. Only images go to the picture list.
void TestHtmlText::mediaNotShown_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QStringList>("unshown");

    QTest::newRow("video and sound") << "<p>Watch <video src=\"clip.mp4\" controls></video> and <audio "
                                        "src='talk.mp3'/></p>"
                                     << "Watch and" << QStringList()
                                     << QStringList{"a video (clip.mp4)", "a sound (talk.mp3)"};
    QTest::newRow("an embedded page") << "See <iframe src=\"https://example.org/p\"></iframe>"
                                      << "See" << QStringList()
                                      << QStringList{"an embedded page (https://example.org/p)"};
    // An object is classed by its type attribute, and an image/png object lands among the pictures
    // under its data attribute. An embed has no type and is named only as an embedded object.
    QTest::newRow("objects by their type")
        << "<object type=\"video/mp4\" data=\"v.mp4\"></object><object type=\"text/html\" data=\"passage.html\">"
           "</object><object type=\"image/png\" data=\"map.png\"></object><embed src=\"old.swf\">Text"
        << "Text" << QStringList{"map.png"}
        << QStringList{"a video (v.mp4)", "an HTML passage (passage.html)", "an embedded object (old.swf)"};
    // The MathML tags are dropped but their token text stays, so x squared reads x2. A remark
    // still records that a formula was there.
    QTest::newRow("MathML keeps its symbols as text")
        << "Solve <math><msup><mi>x</mi><mn>2</mn></msup></math>"
        << "Solve x2" << QStringList() << QStringList{"a MathML formula (its symbols shown as text)"};
}

void TestHtmlText::mediaNotShown()
{
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QFETCH(QStringList, pictures);
    QFETCH(QStringList, unshown);
    const PlainText got = htmlToPlain(html);
    // The text is trimmed before the comparison, so only its inner spacing is checked.
    QCOMPARE(got.text.trimmed(), plain);
    // Both lists are expected in the order the elements appear in the HTML.
    QCOMPARE(got.imageSources, pictures);
    QCOMPARE(got.unshown, unshown);
}

// htmlToPlain collapses runs of spaces, as the toPlain rows show. For these runs, tabs and blank
// lines to survive the round trip, plainToHtml has to write them in a form that keeps them.
void TestHtmlText::plainComesBack_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("markup characters") << "a & b <b>not bold</b> \"q\" 'a'";
    QTest::newRow("line breaks") << "one\ntwo\n\nfour";
    QTest::newRow("emoji and right-to-left") << "\u05E9\u05DC\u05D5\u05DD \U0001F600";
    QTest::newRow("entity-looking text") << "&amp; is how & is written";
    QTest::newRow("columns lined up with spaces") << "Name   Size\n/dev/sdb1  500G\n\n  indented & <b>";
    QTest::newRow("tabs") << "a\tb\nc\td";
}

void TestHtmlText::plainComesBack()
{
    QFETCH(QString, plain);
    // Only the round trip is checked, not the HTML produced in between.
    QCOMPARE(htmlToPlain(plainToHtml(plain)).text, plain);
}

// A leading $context$ and the top segment after it are dropped, a doubled slash stands for a slash
// inside one name, and each part is trimmed. For example, "$course$/top/TCP//IP/x" gives TCP/IP
// and x.
void TestHtmlText::categoryPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("course context") << "$course$/top/A/B" << QStringList{"A", "B"};
    QTest::newRow("module context without top") << "$module$/A" << QStringList{"A"};
    QTest::newRow("no context") << "A/B" << QStringList{"A", "B"};
    QTest::newRow("doubled slash") << "$course$/top/TCP//IP/x" << QStringList{"TCP/IP", "x"};
    QTest::newRow("spaces") << "  $course$/top/ A b / c " << QStringList{"A b", "c"};
    // A path of only the context and top gives an empty list.
    QTest::newRow("top alone") << "$course$/top" << QStringList{};
}

void TestHtmlText::categoryPaths()
{
    QFETCH(QString, path);
    QFETCH(QStringList, parts);
    QCOMPARE(categoryPath(path), parts);
    // Writing the parts and parsing them again must give the same list. So a part holding a slash,
    // such as TCP/IP, must be written in a form that reads back as one part.
    QCOMPARE(categoryPath(moodleCategoryPath(parts)), parts);
}

// Inputs that detectFormat must refuse, each with the exact reason it writes.
void TestHtmlText::notQuestionFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QTest::newRow("plain prose") << QByteArray("Dear diary,\ntoday nothing happened.\n")
                                 << "text in none of the question formats: no GIFT answers in { }, no Aiken "
                                    "\"ANSWER:\" lines, no CSV header with \"question\" and \"correct\"";
    QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>")
                               << "XML holding <html>, which is no question format this program reads";
    QTest::newRow("zip cut short") << QByteArray("PK\x03\x04rest")
                                   << "a zip archive that is refused: it has no central directory at its end: it is "
                                      "cut short, or one part of an archive split over several files";
    // Empty input gets the same reason as prose, so it is judged as text rather than as binary
    // data.
    QTest::newRow("empty") << QByteArray()
                           << "text in none of the question formats: no GIFT answers in { }, no "
                              "Aiken \"ANSWER:\" lines, no CSV header with \"question\" and \"correct\"";
    // An 8 by 8 image saved as PNG into a buffer gives real picture bytes without needing a file.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QTest::newRow("a picture") << png << "a PNG picture, not text";
    // The explicit size of 12 keeps the zero bytes, where reading the literal as a C string would
    // stop at the first one.
    QTest::newRow("other binary data") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0", 12) << "binary data, not text";
}

// The loop stops once the size passes 1 << 20, which is 1048576 bytes. The only GIFT question
// therefore starts after the first megabyte, and detection cannot decide from that part alone.
void TestHtmlText::giftAnswersAfterTheFirstMegabyte()
{
    QByteArray gift;
    while (gift.size() <= (1 << 20))
        gift += "// a long header of comments, as a tool may write one\n";
    gift += "::Q1:: Which port does SSH use? {=22 ~23}\n";
    QString why;
    // The reason is passed in but not checked; only the detected format matters here.
    QCOMPARE(detectFormat(gift, &why), std::optional<QuestionFormat>(QuestionFormat::Gift));
}

void TestHtmlText::notQuestionFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QString got;
    // A refused file yields no format, and the reason is written into got.
    QCOMPARE(detectFormat(bytes, &got), std::nullopt);
    QCOMPARE(got, why);
}

QTEST_GUILESS_MAIN(TestHtmlText)
#include "tst_htmltext.moc"
