// Texts at and beyond their limits, and texts that look like markup, as the whole program shows them.
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "platform/ClickLabel.h"
#include "store/FieldRules.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// Builds text exactly chars long by adding "wordN " with N cycling through 0 to 96, and a newline
// after every 120th word, then cutting off any overshoot; words(12) gives "word0 word1 ", and
// words(8) cuts "word0 word1 " down to "word0 wo".
QString words(int chars)
{
    QString text;
    for (int i = 0; text.size() < chars; ++i)
        text += QStringLiteral("word%1 ").arg(i % 97) + (i % 120 == 119 ? "\n" : "");
    return text.left(chars);
}

} // namespace

class TestTextFaults : public QObject {
    Q_OBJECT

private slots:
    void overLongQuestionIsRefusedWithItsId();
    void longestItemLaysOutAndScrolls();
    void markupLookingTextsShowAsStored_data();
    void markupLookingTextsShowAsStored();
};

void TestTextFaults::overLongQuestionIsRefusedWithItsId()
{
    std::vector<TestQuestion> bank = sampleQuestions(3);
    // The second question, at index 1, gets a megabyte of text. The test expects exactly one
    // message naming the file, "question 2" and the Q_TEXT field, and expects the session to stay
    // in NoExam.
    bank[1].text = words(1024 * 1024);
    ProgramUnderTest program(bank);
    program.showExamWindow();
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(program.messages.size(), 1);
    const QString message = program.messages.first();
    QVERIFY2(message.contains("veldra.DAT") && message.contains("question 2") && message.contains("Q_TEXT"),
             qPrintable(message));
    QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
}

void TestTextFaults::longestItemLaysOutAndScrolls()
{
    TestQuestion q;
    q.id = 1;
    // The question and the explanation sit exactly at their limits. Each of the six answers gets
    // 5000 characters after its letter, from "a " to "f ".
    q.text = words(MaxQuestionTextBytes);
    q.answers.clear();
    for (int n = 0; n < 6; ++n)
        q.answers << QString("%1 %2").arg(QChar('a' + n)).arg(words(5000));
    q.explanation = words(MaxExplanationBytes);
    ProgramUnderTest program({q});
    program.showExamWindow();
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    QCOMPARE(windows().TestForm->QText->text(), q.text);
    for (int n = 0; n < 6; ++n) {
        QCOMPARE(windows().TestForm->ALabel[n]->text(), q.answers[n]);
        QVERIFY(windows().TestForm->ALabel[n]->isVisible());
        // Each answer must be taller than three lines of its own font, so its long text wraps onto
        // many lines instead of being cut to one.
        QVERIFY(windows().TestForm->ALabel[n]->height() > 3 * windows().TestForm->ALabel[n]->fontMetrics().height());
    }
    // Everything is below the question, in order, and the item area scrolls down to the last answer.
    for (int n = 1; n < 6; ++n)
        QVERIFY(windows().TestForm->ALabel[n]->y() >
                windows().TestForm->ALabel[n - 1]->y() + windows().TestForm->ALabel[n - 1]->height() - 1);
    QScrollBar* bar = windows().TestForm->ScrollBox1->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Scrolling to the last answer must move the bar off zero and bring that answer's top above
    // the viewport's bottom edge, which shows the item area really scrolls that far.
    windows().TestForm->ScrollBox1->ensureWidgetVisible(windows().TestForm->ALabel[5]);
    QVERIFY(bar->value() > 0);
    const QPoint shown = windows().TestForm->ALabel[5]->mapTo(windows().TestForm->ScrollBox1->viewport(), QPoint(0, 0));
    QVERIFY(shown.y() < windows().TestForm->ScrollBox1->viewport()->height());
}

void TestTextFaults::markupLookingTextsShowAsStored_data()
{
    QTest::addColumn<QString>("text");
    // Rows cover rich-text tags, single and doubled ampersands, mixed right-to-left scripts,
    // characters beyond the basic plane and HTML entities.
    QTest::newRow("bold tag") << "<b>x</b>";
    QTest::newRow("picture tag") << "<img src=\"exh_raid.png\"> and <a href=\"x\">link</a>";
    QTest::newRow("ampersand") << "R&D && Q&&A";
    QTest::newRow("right to left") << QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 ok");
    QTest::newRow("emoji") << QString::fromUtf8("\U0001F600 \U0001F4BE disk");
    QTest::newRow("entity") << "&lt;not a tag&gt; &amp;";
}

void TestTextFaults::markupLookingTextsShowAsStored()
{
    QFETCH(QString, text);
    TestQuestion q;
    q.id = 1;
    q.text = text;
    q.answers = QStringList{text, "plain"};
    q.explanation = text;
    ProgramUnderTest program({q});
    program.showExamWindow();
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
    // A label in automatic or rich format would render the tags and entities, so the lambda checks
    // for plain format as well as for the exact stored text.
    const auto storedAsIs = [&](QLabel* label) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
    };
    storedAsIs(windows().TestForm->QText);
    storedAsIs(windows().TestForm->ALabel[0]);
    // Learn mode shows the explanation as stored too.
    windows().TestForm->LearnButtonClick();
    storedAsIs(windows().TestForm->ExpText);
}

QTEST_MAIN(TestTextFaults)
#include "tst_textfaults.moc"
