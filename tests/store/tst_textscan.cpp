/*
 * Table-driven Qt Test cases for the text scanners: finding the first character below a limit or
 * equal to one other character, reporting control characters, judging answers blank, and checking
 * bytes for ASCII. Most QString cases are run on the string and again on its UTF-8 bytes, and the
 * two results must agree. Rows sit on the edges of eight- and sixteen-unit blocks and of the
 * remainder after them.
 */
#include "store/QuestionRules.h"
#include "store/TextScan.h"

#include <QtTest>

class TestTextScan : public QObject {
    Q_OBJECT

private slots:
    void findsTheFirstLowCharacter_data();
    void findsTheFirstLowCharacter();
    void controlCharacters_data();
    void controlCharacters();
    void blankAnswers_data();
    void blankAnswers();
    void asciiBytes_data();
    void asciiBytes();
};

void TestTextScan::findsTheFirstLowCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("found"); // for the limit '<' and the character '~'

    // found is the first index at or after from holding a character below '<' or equal to '~', or
    // the length when there is none; the space and ';' in later rows are below '<'.
    QTest::newRow("none") << "abcdefghijklmnopqrstuvwxyz" << 0 << 26;
    QTest::newRow("last of the first sixteen") << "abcdefghijklmno<qrstuvwxyz" << 0 << 15;
    QTest::newRow("first of the second sixteen") << "abcdefghijklmnop~rstuvwxyz" << 0 << 16;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("first") << "<bcdefghijklmnop" << 0 << 0;
    QTest::newRow("last of the first eight") << "abcdefg<ijklmnop" << 0 << 7;
    QTest::newRow("first of the second eight") << "abcdefgh ijklmnop" << 0 << 8;
    QTest::newRow("after the last eight") << "abcdefghijklmnopqr;" << 0 << 18;
    QTest::newRow("the other character") << "abcdefghij~lmnop" << 0 << 10;
    // From 3, the '<' at index 2 is skipped and the one at 13 is found.
    QTest::newRow("only above the start") << "ab<defghijklm<opqr" << 3 << 13;
    // A start equal to the length finds nothing and returns the length.
    QTest::newRow("the start past the end of it") << "abc" << 3 << 3;
    // Compared without sign: U+8000 and above are high.
    QTest::newRow("high characters") << QString::fromUtf16(u"\u8000\uFFFF\uFF1C\U0001F600abcdefgh\u0001") << 0 << 13;
}

void TestTextScan::findsTheFirstLowCharacter()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, found);
    QCOMPARE(findLowCharacter(text, '<', '~', from), qsizetype(found));
    // The same over UTF-8, sixteen bytes at a time: found at the same character.
    const QByteArray utf8 = text.toUtf8();
    // The expected byte offset is the UTF-8 size of the text before the found character; in the
    // high-characters row that is 3 + 3 + 3 + 4 + 8 = 21 bytes.
    const qsizetype byteFound = text.left(found).toUtf8().size();
    // The start is turned into a byte offset the same way.
    QCOMPARE(findLowByte(utf8, '<', '~', text.left(from).toUtf8().size()), byteFound);
}

void TestTextScan::controlCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    QTest::newRow("none") << "Which port?" << QString();
    QTest::newRow("tabs and line breaks are text") << "one\ttwo\nthree\r\nfour five six seven\t" << QString();
    // Positions in the message count from 1: "a\nb\nc\nd\ne\nf\ng\nh\ni" is 17 characters, so the
    // escape is character 18.
    QTest::newRow("escape after line breaks")
        << QString("a\nb\nc\nd\ne\nf\ng\nh\ni") + QChar(0x1b) << "holds the control character U+001B at character 18";
    QTest::newRow("delete in the first eight") << QString("ab") + QChar(0x7f) + "cdefghijk"
                                               << "holds the control character U+007F at character 3";
    QTest::newRow("NUL last") << QString("abcdefghijklmnopq") + QChar(0)
                              << "holds the control character U+0000 at character 18";
    // Tab, line feed and carriage return pass, escape, delete and NUL are reported, and U+0080 to
    // U+009F are not.
    QTest::newRow("U+0080 and above are no control") << QString::fromUtf16(u"\u0080\u009f\u8000 abcdefgh") << QString();
    // Nine é take 18 UTF-8 bytes, so the escape lies past the first sixteen-byte block of the byte
    // check while being character 10.
    QTest::newRow("escape past sixteen bytes of UTF-8")
        << QString::fromUtf16(u"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u001b")
        << "holds the control character U+001B at character 10";
}

void TestTextScan::controlCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QCOMPARE(controlCharacterProblem(text), problem);
    // The byte form only tells whether such a character is there; it must agree with the message
    // being non-empty.
    QCOMPARE(holdsUtf8ControlCharacter(text.toUtf8()), !problem.isEmpty());
}

void TestTextScan::blankAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");

    // Blank means only whitespace as QString::trimmed sees it, so no-break and ideographic spaces
    // count but a zero-width space does not.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("spaces, tabs and line breaks") << " \t\r\n " << true;
    QTest::newRow("no-break and ideographic spaces") << QString::fromUtf16(u"\u00a0\u3000") << true;
    QTest::newRow("a letter among spaces") << "  x  " << false;
    QTest::newRow("a zero-width space is no space") << QString::fromUtf16(u"\u200b") << false;
    QTest::newRow("spaces, then a no-break space, then a letter") << QString::fromUtf16(u"  \u00a0 \u00e9") << false;
    QTest::newRow("a letter after ASCII blanks") << " \t z" << false;
}

void TestTextScan::blankAnswers()
{
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QCOMPARE(isBlankAnswer(text), blank);
    // As trimmed() would leave it, and the same over UTF-8 as the bank's check reads it.
    QCOMPARE(isBlankAnswer(text), text.trimmed().isEmpty());
    QCOMPARE(isBlankUtf8Answer(text.toUtf8()), blank);
}

QTEST_APPLESS_MAIN(TestTextScan)
void TestTextScan::asciiBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ascii");
    QTest::newRow("empty") << QByteArray() << true;
    // Every byte from 0x00 to 0x7F is ASCII.
    QTest::newRow("every ASCII byte") << [] {
        QByteArray all;
        for (int c = 0; c < 0x80; ++c)
            all.append(char(c));
        return all;
    }() << true;
    // A byte of 0x80 or more at each place of the sixteen-byte blocks and of the rest after them.
    for (const int size : {1, 15, 16, 17, 31, 32, 40}) {
        for (int at = 0; at < size; ++at) {
            for (const char high : {'\x80', '\xc3', '\xff'}) {
                // Sizes 1 to 40 cover a lone remainder, exact blocks of sixteen, and blocks plus a
                // remainder; 0x80, 0xC3 and 0xFF are the lowest non-ASCII byte, a UTF-8 lead byte,
                // and the highest.
                QByteArray bytes(size, 'a');
                bytes[at] = high;
                QTest::addRow("%d bytes, 0x%02x at %d", size, quint8(high), at) << bytes << false;
            }
        }
        // A control row of each size holding only ASCII must pass.
        QTest::addRow("%d bytes of ASCII", size) << QByteArray(size, '~') << true;
    }
}

void TestTextScan::asciiBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ascii);
    QCOMPARE(isAsciiBytes(bytes), ascii);
}

#include "tst_textscan.moc"
